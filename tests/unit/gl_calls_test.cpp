// The GL and GLU functions the game's sources name are exactly those in
// src/gl/gl_calls.txt, the list a GL layer of our own has to cover.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
// Compares the GL and GLU names used in the game's sources with the names in gl_calls.txt. Each
// source file is read whole, stripped by CodeOnly and scanned by NamesIn, and the results are
// merged into one set. That set is checked against the list in both directions. The scan is purely
// textual, so a name counts wherever it stands in code, even where it is not called.
const fs::path kSrc = fs::path(QUORVALE_SOURCE_DIR) / "src";

// Everything that draws through gl11.h.
const char* const kDrawingFolders[] = {"app",      "base",   "dudes", "input",
                                       "platform", "render", "world", "host/font"};

// The source without its comments and string literals, so that a name in
// prose does not count as a call.
std::string CodeOnly(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      out += '\n';
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      // Leaves i on the closing slash, which the loop's own ++i then passes. An unclosed comment
      // runs to the end of the text.
      i = end == std::string::npos ? s.size() : end + 1;
      // The space keeps the words on either side of the comment from joining into one name.
      out += ' ';
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      // A backslash also skips the character after it, so an escaped quote does not end the
      // literal.
      for (++i; i < s.size() && s[i] != quote; ++i)
        if (s[i] == '\\') ++i;
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::set<std::string> NamesIn(const std::string& code) {
  // Case and word boundaries matter: glBegin and gluDeleteTess match, while GLfloat, GL_QUADS and
  // myglThing do not.
  static const std::regex name(R"(\bglu?[A-Z][A-Za-z0-9_]*\b)");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), name);
       it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines are taken as they stand, without trimming, so a trailing space would make a different
// name. A file that cannot be opened gives an empty set.
std::set<std::string> Listed() {
  std::set<std::string> names;
  std::ifstream in(kSrc / "gl" / "gl_calls.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += " " + n;
  return s;
}

TEST(GlCalls, TheScanSeesCallsAndSkipsProse) {
  const std::string code = "// glFromAComment();\nglBegin(GL_QUADS); /* gluHidden */\n"
                           "auto t = std::unique_ptr<GLUtesselator, decltype(&gluDeleteTess)>();\n"
                           "Log(\"glInAString\"); GLfloat x = myglThing();";
  EXPECT_EQ(NamesIn(CodeOnly(code)), (std::set<std::string>{"glBegin", "gluDeleteTess"}));
}

TEST(GlCalls, TheGameNamesExactlyTheListedFunctions) {
  std::set<std::string> used;
  for (const char* folder : kDrawingFolders)
    for (const auto& entry : fs::recursive_directory_iterator(kSrc / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      for (const auto& n : NamesIn(CodeOnly(Read(entry.path())))) used.insert(n);
    }
  const std::set<std::string> listed = Listed();
  // Stops here, since with an empty list every name in use would be reported as unlisted.
  ASSERT_FALSE(listed.empty()) << "src/gl/gl_calls.txt is missing or empty";
  // Kept as two sets so that one run reports both kinds of mismatch.
  std::set<std::string> unlisted, unused;
  for (const auto& n : used)
    if (!listed.count(n)) unlisted.insert(n);
  for (const auto& n : listed)
    if (!used.count(n)) unused.insert(n);
  EXPECT_TRUE(unlisted.empty()) << "called but not in src/gl/gl_calls.txt (add them there, "
                                   "and to every GL layer):"
                                << Joined(unlisted);
  EXPECT_TRUE(unused.empty()) << "listed in src/gl/gl_calls.txt but no longer called:"
                              << Joined(unused);
}

}  // namespace
