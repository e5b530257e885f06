// The world file loader: header variants, comment and blank placement,
// token reading, line ends, and every failure with its message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/files.h"
#include "support/comma_locale.h"
#include "support/needs.h"
#include "support/random_digits.h"
#include "support/work_dir.h"
#include "world/world.h"
#include "world/world_numbers.h"

namespace {

namespace fs = std::filesystem;
using base::ErrorKind;

// Gives each test a working folder with an empty data folder in it, where LoadWorld looks by
// relative path. The loader leaves its results in OGLUtils::TriangleCount, WorldTriangles and
// NoHeaderReason, which the next load replaces, so a test has to look at them before it loads
// again.
class WorldFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory("data"); }
  // Binary mode keeps CR, LF and NUL bytes just as the case spells them, which the line-end and
  // UTF-16 cases rely on. Opening the file also empties it, so nothing remains of the previous
  // case.
  static void WriteWorld(const std::string& text) {
    std::ofstream("data/world.txt", std::ios::binary) << text;
  }
  testing_support::ScopedWorkDir workDir_{"world"};
  // Refers into workDir_ and so must be declared after it, since members are initialised in the
  // order of declaration.
  const fs::path& dir_ = workDir_.Path();
};

// A valid vertex line of five zeros, for places where a line must exist but its values do not
// matter.
const std::string V = "0 0 0 0 0\r\n";
// Lines(3) is enough for one triangle. A count of 0 gives an empty string.
std::string Lines(int n, const std::string& line = V) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// One file that must load, and the triangle count it must give. xs is left out where there is no
// triangle 0 to look at.
struct Loads {
  const char* name;
  std::string file;
  int count;
  // x of corners 0, 1, 2 of triangle 0 (when the count is at least 1)
  std::optional<std::vector<float>> xs = std::nullopt;
};

TEST_F(WorldFileTest, HeaderCommentAndTokenVariantsThatLoad) {
  // The three x values differ, so a corner that is skipped, read twice or taken out of order shows
  // up against x123.
  const std::string tri = "1 0 0 0 0\r\n2 0 0 0 0\r\n3 0 0 0 0\r\n";
  const std::vector<float> x123 = {1, 2, 3};
  // A first data line that is not exactly the keyword and a space gives an empty world without an
  // error, and nothing after it is read. The count is rounded half to even before the vertex lines
  // are counted off: 1.5 becomes 2 and needs six lines, which is why Lines(3) is added to tri,
  // while 0.5 becomes 0 and needs none. A tab does not end a token but drops out of its value, so
  // "1\t0" reads as 10.
  const Loads cases[] = {
      {"keyword and count", "NUMPOLLIES 1\r\n" + tri, 1, x123},
      {"count 0", "NUMPOLLIES 0\r\n", 0},
      {"keyword in other case: empty, rest unread", "numpollies 1\r\ngarbage", 0},
      {"leading space before the keyword", " NUMPOLLIES 1\r\n" + tri, 0},
      {"tab instead of the space", "NUMPOLLIES\t1\r\n" + tri, 0},
      {"some other first data line", "Hello world\r\n" + tri, 0},
      {"indented slash is a data line, not a comment", " // NUMPOLLIES 1\r\n" + tri, 0},
      {"one trailing space", "NUMPOLLIES 1 \r\n" + tri, 1, x123},
      {"pieces after the count", "NUMPOLLIES 1 triangle only\r\n" + tri, 1, x123},
      {"fraction below a half", "NUMPOLLIES 1.4\r\n" + tri, 1, x123},
      {"half rounds to even (0.5 -> 0)", "NUMPOLLIES 0.5\r\n", 0},
      {"half rounds to even (1.5 -> 2)", "NUMPOLLIES 1.5\r\n" + tri + Lines(3), 2, x123},
      {"half rounds to even (2.5 -> 2)", "NUMPOLLIES 2.5\r\n" + tri + Lines(3), 2, x123},
      {"small negative rounds to 0", "NUMPOLLIES -0.4\r\n", 0},
      {"signed and exponent count", "NUMPOLLIES +1e0\r\n" + tri, 1, x123},
      {"comments and blanks everywhere",
       "// top\r\n\r\n   \r\n/no space needed\r\nNUMPOLLIES 1\r\n// a\r\n1 0 0 0 0\r\n\r\n"
       "/ b\r\n2 0 0 0 0\r\n     \r\n3 0 0 0 0\r\n",
       1, x123},
      {"runs of spaces between and around tokens",
       "NUMPOLLIES 1\r\n   1    0 0  0 0   \r\n2 0 0 0 0\r\n3 0 0 0 0\r\n", 1, x123},
      {"extra tokens are ignored",
       "NUMPOLLIES 1\r\n1 0 0 0 0 6 seven\r\n2 0 0 0 0 x\r\n3 0 0 0 0\r\n", 1, x123},
      {"lines after the last vertex are never read",
       "NUMPOLLIES 1\r\n" + tri + "garbage\r\nNUMPOLLIES x\r\n1 2", 1, x123},
      // The byte-order mark editors put before UTF-8 text; only at the start.
      {"a byte-order mark before the header", "\xEF\xBB\xBFNUMPOLLIES 1\r\n" + tri, 1, x123},
      {"a byte-order mark before a comment", "\xEF\xBB\xBF// c\r\nNUMPOLLIES 1\r\n" + tri, 1,
       x123},
      {"a byte-order mark alone on its line", "\xEF\xBB\xBF\r\nNUMPOLLIES 1\r\n" + tri, 1, x123},
      {"a byte-order mark after the start is a character",
       "// c\r\n\xEF\xBB\xBFNUMPOLLIES 1\r\n" + tri, 0},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBFNUMPOLLIES 1\r\n" + tri, 0},
      {"lone LF line ends", "NUMPOLLIES 1\n1 0 0 0 0\n2 0 0 0 0\n3 0 0 0 0", 1, x123},
      {"lone CR line ends", "NUMPOLLIES 1\r1 0 0 0 0\r2 0 0 0 0\r3 0 0 0 0\r", 1, x123},
      {"mixed line ends", "// c\nNUMPOLLIES 1\r1 0 0 0 0\r\n\n2 0 0 0 0\r3 0 0 0 0\n", 1, x123},
      {"tabs inside a token are dropped", "NUMPOLLIES 1\r\n1\t0 0 0 0 0\r\n" + Lines(2), 1,
       std::vector<float>{10, 0, 0}},
      // Above the largest float, but nearer to it than to the next power of two.
      {"values that round to the largest float",
       "NUMPOLLIES 1\r\n3.4028235e38 0 0 0 0\r\n-3.4028235e38 0 0 0 0\r\n1e-46 0 0 0 0\r\n", 1,
       std::vector<float>{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          0}},
  };
  for (const auto& c : cases) {
    WriteWorld(c.file);
    OGLUtils::LoadWorld();
    EXPECT_EQ(OGLUtils::TriangleCount, c.count) << c.name;
    // The list must be exactly as long as the count, with no triangles left from the case before.
    // An assertion, because the loop below indexes triangle 0.
    ASSERT_EQ(OGLUtils::WorldTriangles.size(), static_cast<std::size_t>(c.count)) << c.name;
    if (c.xs) {
      // The x values are compared exactly: they are whole numbers or values that must round to
      // precisely the float given.
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(OGLUtils::WorldTriangles[0].Corners[k].x, (*c.xs)[k]) << c.name;
    }
  }
}

// An empty world from a file whose first data line is no header, and why.
TEST_F(WorldFileTest, AHeaderlessWorldSaysWhatTheFirstDataLineWas) {
  const std::string tri = Lines(3);
  const std::string utf16le("\xFF\xFEN\0U\0M\0P\0O\0L\0L\0I\0E\0S\0 \0\x31\0", 24);
  // The lengths are given because these literals hold NUL bytes, at which a C string would end.
  // noMark has to be recognised as UTF-16 without a byte-order mark, whereas the eight NUL bytes
  // of the last case must not be.
  const std::string noMark("N\0U\0M\0", 6), bigEndian("\xFE\xFF\0N\0U", 6);
  const struct {
    const char* name;
    std::string file, reason;
  } cases[] = {
      {"a header", "NUMPOLLIES 1\r\n" + tri, ""},
      {"a header of 0", "NUMPOLLIES 0\r\n", ""},
      {"lower case", "numpollies 1\r\n" + tri,
       "line 1 begins \"numpollies\"; the header is written NUMPOLLIES, in capitals"},
      {"mixed case after comments", "// a\r\n\r\nNumPollies 1\r\n" + tri,
       "line 3 begins \"NumPollies\"; the header is written NUMPOLLIES, in capitals"},
      {"a tab for the space", "NUMPOLLIES\t1\r\n" + tri,
       "line 1 begins \"NUMPOLLIES\\t1\"; one space, not a tab or other character, follows "
       "NUMPOLLIES"},
      {"a colon", "NUMPOLLIES: 1\r\n" + tri,
       "line 1 begins \"NUMPOLLIES:\"; one space, not a tab or other character, follows "
       "NUMPOLLIES"},
      {"a leading space", " NUMPOLLIES 1\r\n" + tri,
       "line 1 begins with a space; the header starts in the first column"},
      {"a leading tab", "\tNUMPOLLIES 1\r\n" + tri,
       "line 1 begins with a tab; the header starts in the first column"},
      {"another word", "Hello world\r\n" + tri, "line 1 begins \"Hello\", not NUMPOLLIES"},
      {"UTF-16 with its mark", utf16le + "\r\0\n\0",
       "the file is UTF-16 text; save it as plain text (ASCII or UTF-8)"},
      {"UTF-16 without a mark", noMark, "the file is UTF-16 text; save it as plain text (ASCII or UTF-8)"},
      {"big-endian UTF-16", bigEndian,
       "the file is UTF-16 text; save it as plain text (ASCII or UTF-8)"},
      {"NUL bytes are no UTF-16", std::string(8, '\0'),
       "line 1 begins \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\", not NUMPOLLIES"},
  };
  for (const auto& c : cases) {
    WriteWorld(c.file);
    OGLUtils::LoadWorld();
    EXPECT_EQ(OGLUtils::NoHeaderReason,
              c.reason.empty() ? "" : "no NUMPOLLIES header: " + c.reason)
        << c.name;
    // Even with three good vertex lines after the bad header, the load must succeed and leave no
    // triangles.
    if (!c.reason.empty()) {
      EXPECT_EQ(OGLUtils::TriangleCount, 0) << c.name;
    }
  }
  // A failed load leaves no reason from an earlier one behind.
  WriteWorld("hello\r\n");
  OGLUtils::LoadWorld();
  WriteWorld("");
  // A wrong first line gives an empty world, but a file with no data line at all is an error.
  EXPECT_THROW(OGLUtils::LoadWorld(), base::RuntimeError);
  EXPECT_EQ(OGLUtils::NoHeaderReason, "");
}

TEST_F(WorldFileTest, VertexFieldsInFileOrderAcrossTriangles) {
  // The first triangle counts from 1 to 15 in file order, so two swapped fields or corners cannot
  // go unseen. The second holds tokens with letters in or around the number, with exponents, and
  // with a bare point before or after the digits.
  WriteWorld(
      "NUMPOLLIES 2\r\n"
      "1 2 3 4 5\r\n6 7 8 9 10\r\n11 12 13 14 15\r\n"
      "-1.5abc -2e1 3E-1x y7 .5\r\n0.1 1e-400 -0 1e+2 7.\r\n0 0 0 0 0\r\n");
  OGLUtils::LoadWorld();
  ASSERT_EQ(OGLUtils::TriangleCount, 2);
  const auto& t0 = OGLUtils::WorldTriangles[0].Corners;
  // Raised once for each field in the order x, y, z, u, v. EXPECT_EQ evaluates its arguments once,
  // so the increment inside it is sound, and a float holds these small whole numbers exactly.
  float n = 1;
  for (const auto& c : t0) {
    EXPECT_EQ(c.x, n++);
    EXPECT_EQ(c.y, n++);
    EXPECT_EQ(c.z, n++);
    EXPECT_EQ(c.u, n++);
    EXPECT_EQ(c.v, n++);
  }
  const auto& a = OGLUtils::WorldTriangles[1].Corners[0];
  // Reading stops at the first character that cannot continue the number, so "-1.5abc" gives -1.5
  // and the letters are no error.
  EXPECT_EQ(a.x, -1.5f);
  EXPECT_EQ(a.y, -20.0f);
  EXPECT_EQ(a.z, 0.3f);  // formed as a double, then rounded to float
  EXPECT_EQ(a.u, 0.0f);  // begins with a letter
  EXPECT_EQ(a.v, 0.5f);
  const auto& b = OGLUtils::WorldTriangles[1].Corners[1];
  EXPECT_EQ(b.x, 0.1f);
  // 1e-400 is below the smallest double and reads as 0. A number too small is accepted; one too
  // large is an error.
  EXPECT_EQ(b.y, 0.0f);
  EXPECT_EQ(b.u, 100.0f);
  EXPECT_EQ(b.v, 7.0f);
}

using testing_support::UseCommaLocale;

TEST_F(WorldFileTest, TheDecimalPointIsAPointInEveryLocale) {
  // The test means something only while a locale with a decimal comma is in force, as number
  // functions that follow the locale would then stop at the point.
  QUORVALE_NEEDS(UseCommaLocale(dir_),
                 "a locale with a decimal comma (localedef, from locales)");
  // Both the count and the coordinates are tried. The count 1.5 rounds to 2, so six vertex lines
  // are needed: this one and five more. A reader that followed the locale would take 1.25 as 1 and
  // "0,5" as a half.
  WriteWorld("NUMPOLLIES 1.5\r\n1.25 0,5 0 0 0\r\n" + Lines(5));
  OGLUtils::LoadWorld();
  // The locale belongs to the whole process, so it is set back before the results are compared and
  // before other tests run.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(OGLUtils::TriangleCount, 2);
  EXPECT_EQ(OGLUtils::WorldTriangles[0].Corners[0].x, 1.25f);
  EXPECT_EQ(OGLUtils::WorldTriangles[0].Corners[0].y, 0.0f);  // "0,5" reads as 0
}

struct Fails {
  const char* name;
  std::string file;
  ErrorKind kind;
  // The last line read when the error was raised, with comments and blanks counted, and 0 when the
  // file has no line. In "too few vertex lines" that is 6: the header, four vertex lines and the
  // closing comment.
  int line;
  std::string detail;
};

TEST_F(WorldFileTest, EveryFailureNamesTheFileTheLineAndWhatWasWrong) {
  const std::string comments = "// one\r\n// two\r\n\r\n";
  // Makes 32769 tokens of "0" and a space, one more than a vertex line may hold.
  std::string many(2 * 32769, ' ');
  for (std::size_t i = 0; i < many.size(); i += 2) many[i] = '0';
  // Expected after the message when a short line holds words or comment signs. Short lines of
  // plain numbers, or of nothing but a tab, must come without it.
  const std::string kHint = " (a comment line starts with / in the first column)";
  // The kind tells what was wrong with a count: TypeMismatch for text that is not a number,
  // Overflow above 32767 and SubscriptOutOfRange below 0. The limits apply after rounding half to
  // even, so 32767.5 becomes 32768 and fails, and -0.6 becomes -1 and fails, though -0.4 loads as
  // 0. A very long token is quoted by its first 40 characters and its length. A vertex value must
  // fit a float as well as a double: 1e39 is an ordinary double but still too large.
  const Fails cases[] = {
      {"empty file", "", ErrorKind::InputPastEndOfFile, 0,
       "the file ends before the NUMPOLLIES header"},
      {"only comments and blanks", comments, ErrorKind::InputPastEndOfFile, 3,
       "the file ends before the NUMPOLLIES header"},
      {"keyword without a count", comments + "NUMPOLLIES\r\n" + Lines(3),
       ErrorKind::SubscriptOutOfRange, 4, "the NUMPOLLIES header has no triangle count"},
      {"two spaces make the count piece empty", "NUMPOLLIES  1\r\n" + Lines(3),
       ErrorKind::TypeMismatch, 1, "the triangle count \"\" is not a number"},
      {"count with letters", "NUMPOLLIES 1x\r\n" + Lines(3), ErrorKind::TypeMismatch, 1,
       "the triangle count \"1x\" is not a number"},
      {"count with a trailing tab", "NUMPOLLIES 1\t\r\n" + Lines(3), ErrorKind::TypeMismatch,
       1, "the triangle count \"1\\t\" is not a number"},
      {"count of only a point", "NUMPOLLIES .\r\n", ErrorKind::TypeMismatch, 1,
       "the triangle count \".\" is not a number"},
      {"count above 32767", "NUMPOLLIES 32768\r\n", ErrorKind::Overflow, 1,
       "the triangle count 32768 is more than 32767"},
      {"count rounding above 32767", "NUMPOLLIES 32767.5\r\n", ErrorKind::Overflow, 1,
       "the triangle count 32767.5 is more than 32767"},
      {"count beyond double", "NUMPOLLIES 1e999\r\n", ErrorKind::Overflow, 1,
       "the triangle count 1e999 is more than 32767"},
      {"negative count", "NUMPOLLIES -1\r\n", ErrorKind::SubscriptOutOfRange, 1,
       "the triangle count -1 is below 0"},
      {"count below double", "NUMPOLLIES -1e999\r\n", ErrorKind::SubscriptOutOfRange, 1,
       "the triangle count -1e999 is below 0"},
      {"negative count rounding below 0", "NUMPOLLIES -0.6\r\n", ErrorKind::SubscriptOutOfRange,
       1, "the triangle count -0.6 is below 0"},
      {"too few vertex lines", "NUMPOLLIES 2\r\n" + Lines(4) + "// end\r\n",
       ErrorKind::InputPastEndOfFile, 6,
       "the file ends before vertex line 5 of the 6 that 2 triangles need"},
      {"one triangle, no vertex lines", "NUMPOLLIES 1", ErrorKind::InputPastEndOfFile, 1,
       "the file ends before vertex line 1 of the 3 that 1 triangle needs"},
      {"a vertex line with four numbers",
       comments + comments + comments + "NUMPOLLIES 1\r\n" + V + "0 0 0 0\r\n" + V,
       ErrorKind::SubscriptOutOfRange, 12, "a vertex line needs 5 numbers, found 4"},
      {"a tab-only line is a data line", "NUMPOLLIES 1\r\n\t\r\n" + Lines(2),
       ErrorKind::SubscriptOutOfRange, 2, "a vertex line needs 5 numbers, found 1"},
      {"tab-separated values are one token", "NUMPOLLIES 1\r\n1\t2\t3\t4\t5\r\n" + Lines(2),
       ErrorKind::SubscriptOutOfRange, 2, "a vertex line needs 5 numbers, found 1"},
      {"an indented slash line is a vertex line", "NUMPOLLIES 1\r\n" + V + " // note\r\n" + V,
       ErrorKind::SubscriptOutOfRange, 3, "a vertex line needs 5 numbers, found 2" + kHint},
      {"a comment line of another format", "NUMPOLLIES 1\r\n# the floor\r\n" + Lines(2),
       ErrorKind::SubscriptOutOfRange, 2, "a vertex line needs 5 numbers, found 3" + kHint},
      {"a line of words", "NUMPOLLIES 1\r\n" + V + "floor corner\r\n" + V,
       ErrorKind::SubscriptOutOfRange, 3, "a vertex line needs 5 numbers, found 2" + kHint},
      {"numbers with one missing get no hint", "NUMPOLLIES 1\r\n-1 +2 .5\r\n" + Lines(2),
       ErrorKind::SubscriptOutOfRange, 2, "a vertex line needs 5 numbers, found 3"},
      {"a count token of 5,000 characters", "NUMPOLLIES " + std::string(5000, 'x') + "\r\n",
       ErrorKind::TypeMismatch, 1,
       "the triangle count \"" + std::string(40, 'x') + "...\" (5,000 characters) is not a number"},
      {"a count of 300 digits", "NUMPOLLIES " + std::string(300, '9') + "\r\n",
       ErrorKind::Overflow, 1,
       "the triangle count \"" + std::string(40, '9') + "...\" (300 characters) is more than 32767"},
      {"a number of 300 digits", "NUMPOLLIES 1\r\n" + V + "0 " + std::string(300, '7') + " 0 0 0\r\n" + V,
       ErrorKind::Overflow, 3,
       "the number \"" + std::string(40, '7') + "...\" (300 characters) is too large"},
      {"a number of a million digits", "NUMPOLLIES 1\r\n" + std::string(1000000, '8') + " 0 0 0 0\r\n" + Lines(2),
       ErrorKind::Overflow, 2,
       "the number \"" + std::string(40, '8') + "...\" (1,000,000 characters) is too large"},
      {"a control byte in a count", std::string("NUMPOLLIES 1\x01\r\n"), ErrorKind::TypeMismatch, 1,
       "the triangle count \"1\\x01\" is not a number"},
      {"more than 32768 tokens", "NUMPOLLIES 1\r\n" + many + "\r\n" + Lines(2),
       ErrorKind::Overflow, 2, "a vertex line holds more than 32768 numbers"},
      {"a value beyond float", "NUMPOLLIES 1\r\n0 1e39 0 0 0\r\n" + Lines(2), ErrorKind::Overflow,
       2, "the number 1e39 is too large"},
      {"a value beyond double", "NUMPOLLIES 1\r\n" + V + "0 0 -1e400 0 0\r\n" + V,
       ErrorKind::Overflow, 3, "the number -1e400 is too large"},
      {"a value just past the largest float", "NUMPOLLIES 1\r\n0 0 0 0 3.4028236e38\r\n" + Lines(2),
       ErrorKind::Overflow, 2, "the number 3.4028236e38 is too large"},
      {"of two values too large the first is named", "NUMPOLLIES 1\r\n0 0 1e300 -2e39 0\r\n" + Lines(2),
       ErrorKind::Overflow, 2, "the number 1e300 is too large"},
      // The values are taken in order: one too large comes before one missing.
      {"a lone value too large on a short line", "NUMPOLLIES 1\n1e39\n", ErrorKind::Overflow,
       2, "the number 1e39 is too large"},
      {"a short line's last value too large", "NUMPOLLIES 1\n" + V + "0 0 0 -1e400\n",
       ErrorKind::Overflow, 3, "the number -1e400 is too large"},
      {"a short line of values in range", "NUMPOLLIES 1\n0 3.4e38 0\n",
       ErrorKind::SubscriptOutOfRange, 2, "a vertex line needs 5 numbers, found 3"},
  };
  for (const auto& c : cases) {
    WriteWorld(c.file);
    try {
      OGLUtils::LoadWorld();
      // Reached when the load succeeds. The failure is recorded without leaving the test, so the
      // remaining cases still run.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const base::RuntimeError& e) {
      // The parts of the error are compared one by one, so a failure shows which of them is wrong;
      // how they are joined is left to the next test.
      EXPECT_EQ(e.Kind(), c.kind) << c.name << ": " << e.what();
      EXPECT_EQ(e.File(), "data/world.txt") << c.name;
      EXPECT_EQ(e.Line(), c.line) << c.name;
      EXPECT_EQ(e.Detail(), c.detail) << c.name;
    }
  }
}

TEST_F(WorldFileTest, TheMessageReadsAsFileLineAndReason) {
  WriteWorld("NUMPOLLIES 1\r\n" + V + "0 0 0 0\r\n" + V);
  try {
    OGLUtils::LoadWorld();
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_NE(e.BoxText().find("data/world.txt, line 3: a vertex line needs 5 numbers, found 4"),
              std::string::npos)
        << e.BoxText();
  }
}

TEST_F(WorldFileTest, ExactlyThe16BitTokenLimitLoads) {
  std::string line = "1 2 3 4 5";
  // Five tokens stand in the line already and the loop adds 32763, which makes 32768, the largest
  // number allowed.
  for (int i = 5; i < 32768; ++i) line += " 9";
  WriteWorld("NUMPOLLIES 1\r\n" + line + "\r\n" + Lines(2));
  OGLUtils::LoadWorld();
  // The fifth token is still v; the surplus tokens count towards the limit but change no field.
  EXPECT_EQ(OGLUtils::WorldTriangles[0].Corners[0].v, 5.0f);
}

TEST_F(WorldFileTest, AMissingFileOrFolderNamesThePath) {
  // The case with the folder has to come first, because the other removes it. SetUp made the
  // folder without a world file, and both cases must report the same path.
  for (bool withFolder : {true, false}) {
    if (!withFolder) fs::remove_all("data");
    try {
      OGLUtils::LoadWorld();
      FAIL();
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::FileNotFound);
      EXPECT_EQ(e.File(), "data/world.txt");
    }
  }
}

TEST_F(WorldFileTest, TheFolderAndFileAreFoundWhateverTheirCase) {
  // Takes away the lower-case folder from SetUp, so the file can be found only through names
  // spelled in another case.
  fs::remove_all("data");
  fs::create_directory("Data");
  std::ofstream("Data/WORLD.TXT", std::ios::binary) << "NUMPOLLIES 1\r\n" + Lines(3);
  OGLUtils::LoadWorld();
  EXPECT_EQ(OGLUtils::TriangleCount, 1);
}

TEST_F(WorldFileTest, ReadDataLineHandsBackTheLineAsRead) {
  WriteWorld("/c\r\n   \r\n\r\n  x  \r\n\t\r\n");
  host::TextInput file("data/world.txt");
  std::string line;
  OGLUtils::ReadDataLine(file, line);
  // The spaces round the x are still there: skipping blank lines must not trim the line that is
  // handed back.
  EXPECT_EQ(line, "  x  ");
  // Skipped lines are counted as well, which keeps the line number in an error message true to the
  // file.
  EXPECT_EQ(file.LineNumber(), 4);
  OGLUtils::ReadDataLine(file, line);
  EXPECT_EQ(line, "\t");
  // With no data line left the call throws, so a caller never has to tell an end of file from an
  // empty line.
  EXPECT_THROW(OGLUtils::ReadDataLine(file, line), base::RuntimeError);
}

// The expected pieces follow from trimming the text, cutting at the next delimiter and trimming
// what remains. " a , b ,c " at commas gives "a ", then "b ", then "c". With a space as delimiter
// the trimming swallows whole runs, so no empty pieces arise, while "a,b,,c" keeps its empty one.
// Nothing is added for an empty remainder, so "a," gives one piece but ",a" gives two.
TEST(SplitTokens, TrimsSpacesAndSplitsAtEachDelimiter) {
  using L = std::vector<std::string>;
  struct Case {
    std::string text;
    char delimiter;
    L tokens;
  } cases[] = {
      {"", ' ', L{}},
      {"    ", ' ', L{}},
      {"one", ' ', L{"one"}},
      {"  a   b  c ", ' ', L{"a", "b", "c"}},
      {"a\tb c", ' ', L{"a\tb", "c"}},
      {"\t", ' ', L{"\t"}},
      {"a,b,,c", ',', L{"a", "b", "", "c"}},
      // Only the remainder after a delimiter is trimmed, not the piece before it.
      {" a , b ,c ", ',', L{"a ", "b ", "c"}},
      {"a,", ',', L{"a"}},
      {",a", ',', L{"", "a"}},
      {"a, ", ',', L{"a"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OGLUtils::SplitTokens(c.text, c.delimiter), c.tokens) << '"' << c.text << '"';
  std::string many;
  // 32769 tokens, one above the limit, must throw.
  for (int i = 0; i < 32769; ++i) many += "x ";
  EXPECT_THROW(OGLUtils::SplitTokens(many, ' '), base::RuntimeError);
  // Drops the last "x " and so exactly one token. The space that now ends the text adds no token
  // of its own.
  many.resize(many.size() - 2);
  EXPECT_EQ(OGLUtils::SplitTokens(many, ' ').size(), 32768u);
}

TEST(LeadingNumber, TheLongestLeadingNumberTabsIgnored) {
  const double inf = std::numeric_limits<double>::infinity();
  // Where no number can be read the value is 0, as for "-", "." or "e5". An exponent without
  // digits is left off, so "1e+" is 1. Hexadecimal, inf and nan are not recognised: "0x10" stops
  // after its first 0. Tabs vanish wherever they stand, so "\t-\t1\t.5\t" is -1.5.
  // 9007199254740993 lies halfway between two doubles and goes to the even one, 9007199254740992.
  struct Case {
    const char* token;
    double value;
  } cases[] = {
      {"", 0},          {"abc", 0},          {"-", 0},
      {".", 0},         {"+", 0},            {"--1", 0},
      {"e5", 0},        {"-.5", -0.5},       {"+7", 7},
      {"5.", 5},        {"1e", 1},           {"1e+", 1},
      {"1e+2", 100},    {"2E-1", 0.2},       {"1.2.3", 1.2},
      {"0x10", 0},      {"inf", 0},          {"nan", 0},
      {"1,5", 1},       {"12abc", 12},       {"\t-\t1\t.5\t", -1.5},
      {"00012.50", 12.5}, {"1e-400", 0},     {"1e400", inf},
      {"-1e400", -inf}, {"0e99999", 0},      {"1d5", 1},
      {"0.1000000000000000055511151231257827", 0.1},
      {"0.05", 0.05},   {"-0.0625", -0.0625}, {"1234567.1234567", 1234567.1234567},
      {"12345678", 12345678}, {"12345678.5", 12345678.5}, {"0.12345678", 0.12345678},
      {"9007199254740993", 9007199254740992.0}, {"123456789012345678901234", 1.2345678901234568e23},
      {"1e22", 1e22},   {"1e23", 1e23},     {"4.9e-324", 4.9e-324},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OGLUtils::world_numbers::LeadingNumber(c.token), c.value) << c.token;
    // A vertex line reads each token to the same value, wherever it stands.
    std::string t = c.token;
    // An empty token or one with a space in it could not stand as a single token in the line built
    // below.
    if (t.empty() || t.find(' ') != std::string::npos) continue;
    // The token stands after leading spaces, between single spaces, after a double space and last
    // in the line. The view passed on leaves out the final 16 spaces, so readable spaces follow
    // its end.
    std::string line = "  " + t + " 1 " + t + "  " + t + " x " + t + std::string(16, ' ');
    OGLUtils::world_numbers::VertexScan scan;
    OGLUtils::world_numbers::ScanVertexLine(std::string_view(line.data(), line.size() - 16),
                                            32768, scan);
    ASSERT_EQ(scan.tokens, 6) << t;
    // The word x must not disturb its neighbours: it counts as a token and has the value 0.
    EXPECT_EQ(scan.value[4], 0.0) << t;  // "x"
    // The places of the token among the first five values; 1 and 4 are the fillers "1" and "x".
    for (int k : {0, 2, 3}) {
      EXPECT_EQ(scan.value[k] == c.value || (std::isnan(scan.value[k]) && std::isnan(c.value)),
                true)
          << t << " as token " << k;
      // The comparison above takes 0 and -0 as equal, so the sign is checked apart. A lone "-"
      // must give a plain 0, for instance.
      EXPECT_EQ(std::signbit(scan.value[k]), std::signbit(c.value)) << t;
    }
    // The token's text is kept as written, tabs included, although its value ignores them.
    EXPECT_EQ(scan.text[0], c.token);
  }
}

// Every way of reading a number (alone, or within a vertex line) gives the
// correctly rounded double, which from_chars also gives: plain decimals of
// each length on both sides of the point, with and without a sign or an
// exponent, past the 15 and 19 digits where shortcuts stop being exact.
TEST(LeadingNumber, CorrectlyRoundedAsFromCharsReadsIt) {
  // The seed is a constant rather than taken from the clock, so that a failing token can be met
  // again.
  testing_support::RandomDigits random(0x9E3779B97F4A7C15ull);
  auto next = [&](unsigned below) { return random.Below(below); };
  auto digits = [&](unsigned count) { return random.Digits(count); };
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string body = digits(next(12));
    if (next(4) != 0) {
      body += '.';
      // Odd rounds get short fractions and even rounds may get long ones, so the total number of
      // digits falls on both sides of 15 and 19.
      body += digits(next(i % 2 ? 8 : 22));
    }
    // The body may still be empty or a lone point, which is no number; a 7 makes it one, as in
    // ".7".
    if (body.find_first_of("0123456789") == std::string::npos) body += "7";
    if (next(5) == 0) {
      body += next(2) ? "e" : "E-";
      // Exponents this large, with either sign, also reach the ends of the range of a double.
      body += std::to_string(next(330));
    }
    double expected = 0;
    // Read before the sign is added, because from_chars does not accept a leading plus.
    auto res = std::from_chars(body.data(), body.data() + body.size(), expected);
    // Bodies that from_chars finds out of range, or does not read to the end, give no value to
    // compare with and are passed over.
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) continue;
    const char* sign = next(3) == 0 ? "-" : next(2) ? "+" : "";
    // Negating a double is exact, so the expected value is still the correctly rounded one.
    if (*sign == '-') expected = -expected;
    const std::string token = sign + body;
    EXPECT_EQ(OGLUtils::world_numbers::LeadingNumber(token), expected) << token;
    // The token is read once at the very start of the line and once in its middle, with 32 spaces
    // left beyond the end of the view.
    std::string line = token + " 0 " + token + " 0 0" + std::string(32, ' ');
    OGLUtils::world_numbers::VertexScan scan;
    OGLUtils::world_numbers::ScanVertexLine(std::string_view(line.data(), line.size() - 32), 32768,
                                            scan);
    ASSERT_EQ(scan.tokens, 5) << line;
    EXPECT_EQ(scan.value[0], expected) << token;
    EXPECT_EQ(scan.value[2], expected) << token;
    ++checked;
  }
  // Guards against an empty success: if most rounds were passed over above, the test would compare
  // little and still pass.
  EXPECT_GT(checked, 15000);
}

}  // namespace
