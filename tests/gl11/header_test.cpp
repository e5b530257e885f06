// gl11.h stands in for the system's GL headers: every name it declares has
// GL's value or signature, and the list checked is all it declares.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "header_names.h"

namespace {

using gl11_testing::Declarations;

TEST(Gl11Header, EveryNameAgreesWithTheSystemHeaders) {
  const Declarations layer = gl11_testing::LayerDeclarations();
  const Declarations system = gl11_testing::SystemDeclarations();
  // Equal sizes, with each layer name found by at(), which throws on a missing one, mean both maps
  // hold the same names.
  ASSERT_EQ(layer.size(), system.size());
  for (const auto& [name, what] : layer) EXPECT_EQ(what, system.at(name)) << name;
}

TEST(Gl11Header, TheCheckedListIsAllTheHeaderDeclares) {
  std::ifstream file(QUORVALE_SOURCE_DIR "/web/gl11/gl11.h");
  ASSERT_TRUE(file) << "gl11.h not found";
  std::stringstream text;
  text << file.rdbuf();
  const std::string header = text.str();
  std::set<std::string> declared;
  // One group for each form: a macro, a function name before its bracket, a typedef's GL name, and
  // _GLUfuncptr. A line starting "#define GL_LINES" yields GL_LINES through group 1. The search
  // runs over plain text, so a function name followed by a bracket inside a comment counts as
  // declared too.
  const std::regex name(R"(#define (GLU?_\w+)|\b(glu?[A-Z]\w*)\(|typedef [^;(]*?\b(GL\w+);|\b(_GLUfuncptr)\))");
  for (std::sregex_iterator it(header.begin(), header.end(), name), end; it != end; ++it)
    for (int group = 1; group <= 4; ++group)
      if ((*it)[group].matched) declared.insert((*it)[group].str());
  std::set<std::string> checked;
  for (const auto& [n, what] : gl11_testing::LayerDeclarations()) checked.insert(n);
  EXPECT_EQ(declared, checked);
}

TEST(Gl11Header, DeclaresExactlyTheCallsTheGameMakes) {
  std::ifstream list(QUORVALE_SOURCE_DIR "/src/gl/gl_calls.txt");
  ASSERT_TRUE(list) << "gl_calls.txt not found";
  std::set<std::string> made;
  // Lines are taken whole, so a trailing space would make a different name.
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') made.insert(line);
  ASSERT_FALSE(made.empty());
  std::set<std::string> declared;
  // The lower-case prefix keeps the gl and glu functions and leaves out constants and types, which
  // begin with GL or _GLU.
  for (const auto& [name, what] : gl11_testing::LayerDeclarations())
    if (name.rfind("gl", 0) == 0) declared.insert(name);
  EXPECT_EQ(declared, made);
}

}  // namespace
