// What a message box is given to show: outside input shortened where an
// error is built, and the SDL host's own bound, wrap and terminal line.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/values.h"
#include "host/common/box_text.h"
#include "reliability_bad_files.h"

namespace {

const std::string kEllipsis = "...";

// Two lengths matter: a token of up to 60 bytes is shown whole, and from 61 bytes on its first 40
// are kept, then the ellipsis and the full length. Cutting well below the limit means the added
// note doesn't make a token just over it longer than one just under.
TEST(ShortTexts, TokensBeyondSixtyBytesAreCutAndTheirLengthSaid) {
  const struct {
    // `bare` has quotes only where the token was cut, so that the length note stands apart from
    // the token's own text. The last row is a UTF-8 sequence that lacks its final byte, so it is
    // spelt out byte by byte.
    std::string token, quoted, bare;
  } cases[] = {
      {"", "\"\"", ""},
      {"12.5", "\"12.5\"", "12.5"},
      {std::string(60, 'x'), "\"" + std::string(60, 'x') + "\"", std::string(60, 'x')},
      {std::string(61, 'x'), "\"" + std::string(40, 'x') + kEllipsis + "\" (61 characters)",
       "\"" + std::string(40, 'x') + kEllipsis + "\" (61 characters)"},
      {std::string(5000, 'x'), "\"" + std::string(40, 'x') + kEllipsis + "\" (5,000 characters)",
       "\"" + std::string(40, 'x') + kEllipsis + "\" (5,000 characters)"},
      // What a box would draw as nothing, as a bar or not at all is spelt
      // out.
      {std::string("a\tb\0c\x7f", 6), "\"a\\tb\\x00c\\x7F\"", "a\\tb\\x00c\\x7F"},
      {"\xe9\x80", "\"\\xE9\\x80\"", "\\xE9\\x80"},
  };
  for (const auto& c : cases) {
    // The message gives the token's size, not the token, which may be 5,000 bytes long or hold a
    // NUL.
    EXPECT_EQ(base::QuotedToken(c.token), c.quoted) << c.token.size();
    EXPECT_EQ(base::ShortToken(c.token), c.bare) << c.token.size();
  }
  EXPECT_EQ(base::Thousands(0), "0");
  EXPECT_EQ(base::Thousands(999), "999");
  EXPECT_EQ(base::Thousands(1000), "1,000");
  EXPECT_EQ(base::Thousands(4194304), "4,194,304");
}

TEST(ShortTexts, ALongTextIsCutBetweenCharactersNeverInsideOne) {
  EXPECT_EQ(base::Shortened("short", 10), "short");
  // 39 ASCII bytes, then a two-byte character across the 40-byte mark.
  const std::string text = std::string(39, 'a') + "\xC3\xA9" + std::string(100, 'b');
  // A cut at byte 40 would split C3 from A9, so it falls back to 39. The length said counts bytes:
  // 39 + 2 + 100 = 141.
  EXPECT_EQ(base::Shortened(text, 60), std::string(39, 'a') + kEllipsis + " (141 characters)");
}

TEST(ShortTexts, AnErrorBoxStaysShortWhateverItWasBuiltFrom) {
  // Detail and file name are both huge, so each must be cut on its own; the box puts the file and
  // line before the detail.
  const base::RuntimeError e(base::ErrorKind::InvalidPicture, std::string(100000, 'r'),
                             std::string(5000, 'f'), 3);
  EXPECT_LT(e.BoxText().size(), 400u);
  EXPECT_NE(e.BoxText().find("(100,000 characters)"), std::string::npos);
  EXPECT_NE(e.BoxText().find("(5,000 characters), line 3: "), std::string::npos);
  EXPECT_LT(std::string(e.what()).size(), 400u);
}

TEST(BoxLines, LongLinesWrapAtSpacesOrInsideAWordTooLongForALine) {
  const struct {
    std::string text;
    std::size_t columns;
    // The spaces at a break are dropped, and a line of exactly `columns` stays whole. With 9
    // columns "one two" takes 7, and " three" would make it 13, so it starts a new line.
    std::string wrapped;
  } cases[] = {
      {"short line", 20, "short line"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"exactly nine", 12, "exactly nine"},
      {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
      {"ab abcdefghijkl", 5, "ab\nabcde\nfghij\nkl"},
      {"keep\n\nblank lines", 20, "keep\n\nblank lines"},
      {"split  at   spaces", 6, "split\nat\nspaces"},
      // Characters, not bytes: four e-acutes take four columns.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 x", 4, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\nx"},
      {"", 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::common::Wrapped(c.text, c.columns), c.wrapped) << c.text;
}

TEST(BoxLines, ABoxIsNeverWiderThanTheScreenNorWiderThanReadsWell) {
  EXPECT_EQ(host::common::BoxColumns(1280), 72u);
  EXPECT_EQ(host::common::BoxColumns(1024), 72u);
  // At 10 pixels a column and 120 for margins, (640 - 120) / 10 = 52; 1024 would give 90 and is
  // held to 72.
  EXPECT_EQ(host::common::BoxColumns(640), 52u);
  // A width of 0 still gives a usable number of columns, not a negative one.
  EXPECT_EQ(host::common::BoxColumns(0), 20u);
  // 72 columns of the widest character SDL's box draws, with its margins.
  EXPECT_LE(72 * 10 + 120, 1024);
}

TEST(BoxLines, TheTerminalGetsOneLineAndTheBoxABoundedText) {
  EXPECT_EQ(
      host::common::OneLine("Quorvale", "Run-time error '53':\r\rFile not found\r\rdata/world.txt"),
      "Quorvale: Run-time error '53': File not found data/world.txt");
  EXPECT_EQ(host::common::OneLine("ERROR", "a\rb\r\nc"), "ERROR: a b c");
  // CR LF counts as one break; taken as two it would leave a blank line between b and c.
  EXPECT_EQ(host::common::BoxText("a\rb\r\nc\nd"), "a\nb\nc\nd");
  const std::string huge(1000000, 'z');
  // The 100 bytes of slack leave room for the length note.
  EXPECT_LT(host::common::BoxText(huge).size(), host::common::kLongestBoxText + 100);
  EXPECT_NE(host::common::BoxText(huge).find("(1,000,000 characters)"), std::string::npos);
  EXPECT_LT(host::common::OneLine("T", huge).size(), host::common::kLongestBoxText + 300);
  EXPECT_EQ(host::common::OneLine("T", huge).find('\n'), std::string::npos);
}

// Through the whole start-up on the host double: the text its box is given
// for outside input of any length.
TEST(BoxLines, TheBoxTheProgramShowsForAHugeTokenIsShortAndSaysTheLength) {
  const struct {
    const char* what;
    // 300 nines still fit a double but not a single, while a million overflow both; each must end
    // in the same error. A million bytes is also below the reader's line limit, so the number is
    // what gets refused.
    std::string world;
    const char* says;
  } cases[] = {
      {"a header token of 5,000 characters", "NUMPOLLIES " + std::string(5000, 'x') + "\r\n",
       "(5,000 characters) is not a number"},
      {"a vertex number of 300 digits",
       "NUMPOLLIES 1\r\n1 " + std::string(300, '9') + " 0 0 0\r\n0 0 0 0 0\r\n0 0 0 0 0\r\n",
       "(300 characters) is too large"},
      {"a vertex number of a million digits",
       "NUMPOLLIES 1\r\n" + std::string(1000000, '9') + " 0 0 0 0\r\n0 0 0 0 0\r\n0 0 0 0 0\r\n",
       "(1,000,000 characters) is too large"},
      {"a comment in another format", "NUMPOLLIES 1\r\n# floor\r\n",
       "a comment line starts with / in the first column"},
  };
  for (const auto& c : cases) {
    // Made anew for each case: its destructor takes the host out and restores the old folder
    // before the next one is set up.
    bad_files::StartUp startUp;
    // Spoil reads only the file and its bad content; the other fields just fill the Case.
    startUp.Spoil({c.what, "data/world.txt", bad_files::Holding(bad_files::Text(c.world)),
                   "data/world.txt", std::nullopt});
    // Had Main returned, the status would be nullopt, which is not equal to 1.
    EXPECT_EQ(startUp.RunMain(), 1) << c.what;
    const auto boxes = startUp.ErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // The 300-digit number shown whole would break this bound by itself.
    EXPECT_LT(boxes[0].size(), 300u) << c.what;
    EXPECT_NE(boxes[0].find(c.says), std::string::npos) << boxes[0];
  }
}

}  // namespace
