// The pointer offsets from the window's zero point and the caption read-out.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/values.h"
#include "dudes/mGameSetup.h"
#include "input/caption_number.h"
#include "input/mCursor.h"
#include "support/fake_host.h"
#include "support/needs.h"
#include "support/no_events.h"

namespace {

using testing_support::NoEvents;

// Every case starts from the same state: point separator, game set up, offsets zero. GoogleTest
// builds the members before it calls SetUp, so the fake host is already in place when SetupGame
// runs.
class InputCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    // LC_ALL outranks LANG and LC_NUMERIC, so the developer's own locale can't leak into the
    // captions. The variable outlives a case, which is why it is written again here each time.
    setenv("LC_ALL", "C", 1);
    // The separator is kept once found; each case reads its own environment.
    mCursor::ForgetUserDecimalSeparator();
    mGameSetup::SetupGame();
    // The offsets are statics that keep their values between cases; zeroing them stops a check
    // from passing on a leftover.
    mCursor::MouseOffsetX = mCursor::MouseOffsetY = 0;
  }
  testing_support::ScopedFakeHost host_;
  NoEvents events_;
};

// X is the pointer minus half the outer width, Y is half the outer height minus the pointer, so Y
// grows upwards. With an 8 x 31 frame the outer size is 492 x 479: 242 - 246 gives -4, and 239.5 -
// 224 = 15.5 rounds to 16. The odd width shows that the difference is what gets rounded, with ties
// to even: -4.5 and -3.5 both give -4, 0.5 gives 0 and 1.5 gives 2.
TEST_F(InputCursor, ZeroPointIsHalfTheOuterSize) {
  struct Case {
    const char* what;
    int frameW, frameH;  // frame and title bar, pixels
    float x, y;
    int offsetX, offsetY;
  };
  const std::vector<Case> cases = {
      // 492 x 479 outer: not the client centre, and 15.5 goes to 16.
      {"framed, client centre", 8, 31, 242, 224, -4, 16},
      {"framed, at the zero point", 8, 31, 246, 239.5f, 0, 0},
      {"no frame, client centre", 0, 0, 242, 224, 0, 0},
      {"no frame, corner", 0, 0, 0, 0, -242, 224},
      // 493 x 480 outer: halves of 246.5 go to the even neighbour.
      {"odd width, -4.5", 9, 32, 242, 240, -4, 0},
      {"odd width, -3.5", 9, 32, 243, 240, -4, 0},
      {"odd width, 0.5", 9, 32, 247, 239.5f, 0, 0},
      {"odd width, 1.5", 9, 32, 248, 238.5f, 2, 2},
  };
  for (const auto& c : cases) {
    host_.fake.frameWidthPx = c.frameW;
    host_.fake.frameHeightPx = c.frameH;
    host::FormId form = host_.fake.CreateForm(&events_);
    mCursor::TrackPointer(form, c.x, c.y);
    EXPECT_EQ(mCursor::MouseOffsetX, c.offsetX) << c.what;
    EXPECT_EQ(mCursor::MouseOffsetY, c.offsetY) << c.what;
    // The caption is the same for every pointer position, because it reports the player's facing
    // and pitch as SetUp left them. A new form for each row means the text was written by this
    // row's call.
    EXPECT_EQ(host_.fake.Caption(form), "Quorvale - 25, -5.5") << c.what;
  }
}

// The facing comes first and the pitch second. 123.456 is cut to two decimals by rounding, while a
// zero pitch prints as a bare 0 without a separator.
TEST_F(InputCursor, CaptionShowsThePlayersFacingAndPitch) {
  host::FormId form = host_.fake.CreateForm(&events_);
  mGameSetup::Dudes[0].maBearing(123.456f);
  mGameSetup::Dudes[0].XZBearing = 0;
  mCursor::TrackPointer(form, 10, 10);
  EXPECT_EQ(host_.fake.Caption(form), "Quorvale - 123.46, 0");
}

// The offsets must fit a signed 16-bit range. 40000 - 246 = 39754 is above 32767 and -40000 - 246
// = -40246 is below -32768, so both ends are tried.
TEST_F(InputCursor, AnOffsetBeyondSixteenBitsOverflowsAfterTheCaption) {
  host::FormId form = host_.fake.CreateForm(&events_);
  mGameSetup::Dudes[0].maBearing(90);
  for (float x : {40000.0f, -40000.0f}) {
    try {
      mCursor::TrackPointer(form, x, 0);
      ADD_FAILURE() << "no error for " << x;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
    }
  }
  // The new facing of 90 is in the caption although both calls threw, so the text is set before
  // the offset is converted. Moving the conversion first would break this.
  EXPECT_EQ(host_.fake.Caption(form), "Quorvale - 90, -5.5");
  // The largest offset that fits: 32767 + 246.
  mCursor::TrackPointer(form, 33013, 0);
  EXPECT_EQ(mCursor::MouseOffsetX, 32767);
}

TEST_F(InputCursor, BeforeSetUpOnlyTheOffsetsChange) {
  // An empty walker list stands for the time before the game is set up. There is no player to
  // read, so the caption must keep its plain text while the offsets are still worked out.
  mGameSetup::Dudes.clear();
  host::FormId form = host_.fake.CreateForm(&events_);
  mCursor::TrackPointer(form, 242, 224);
  EXPECT_EQ(host_.fake.Caption(form), "Quorvale");
  EXPECT_EQ(mCursor::MouseOffsetX, -4);
  EXPECT_EQ(mCursor::MouseOffsetY, 16);
}

// Rounding works on the exact binary value of the float, not on its decimal spelling. 0.125 and
// 0.375 are exact ties and go to the even digit, 0.12 and 0.38. Trailing zeros are dropped, a
// result that rounds to zero loses its minus sign, and 1e20 switches to exponent form with 15
// significant digits.
TEST_F(InputCursor, NumbersRoundHalfToEvenOnTheirTrueValue) {
  struct Case {
    float value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.0f, "0"},        {-0.0f, "0"},        {90.0f, "90"},      {-12.5f, "-12.5"},
      {123.456f, "123.46"}, {0.125f, "0.12"},  {0.375f, "0.38"},   {-0.125f, "-0.12"},
      {359.996f, "360"},  {24.945f, "24.94"},  // really 24.9449997
      {24.955f, "24.95"},                      // really 24.9549999
      {24.95f, "24.95"},  {-0.001f, "0"},      {-0.005f, "0"},  // really -0.00499999989
      {-0.015f, "-0.01"}, {0.1f, "0.1"},
      {-5.5f, "-5.5"},    {16777216.0f, "16777216"},
      {1e20f, "1.00000002004088E+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(mCursor::CaptionNumber(c.value, '.'), c.text) << c.value;
  // The separator is an argument here, so these checks don't depend on the environment. A whole
  // number carries no separator at all.
  EXPECT_EQ(mCursor::CaptionNumber(24.95f, ','), "24,95");
  EXPECT_EQ(mCursor::CaptionNumber(-12.5f, ','), "-12,5");
  EXPECT_EQ(mCursor::CaptionNumber(90.0f, ','), "90");
  EXPECT_EQ(mCursor::CaptionText(25, -5.5f), "Quorvale - 25, -5.5");
}

TEST_F(InputCursor, AnUnknownLocaleFallsBackToThePoint) {
  // SetUp has just forgotten the separator, so this name is the one looked up. A locale that can't
  // be loaded must yield the point, not an error.
  setenv("LC_ALL", "xx_YY.NOSUCHCODESET", 1);
  EXPECT_EQ(mCursor::UserDecimalSeparator(), '.');
  EXPECT_EQ(mCursor::CaptionText(24.95f, -5.5f), "Quorvale - 24.95, -5.5");
}

// A German locale built in a scratch folder rather than relied on: the
// machine need not have one. Gone again at the end of the test.
class ScratchGermanLocale {
 public:
  // The process id keeps test programs running side by side out of each other's folder.
  ScratchGermanLocale()
      : dir_(std::filesystem::temp_directory_path() /
             ("quorvale-locale-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    std::string command = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() +
                          "' >/dev/null 2>&1";
    status_ = std::system(command.c_str());
  }
  // LOCPATH goes first, so that no later lookup is sent to a deleted folder. LC_ALL may stay,
  // since the next SetUp overwrites it.
  ~ScratchGermanLocale() {
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir_);
  }
  // The file decides, not the exit status: localedef can report warnings with a non-zero status
  // and still write its output.
  bool Built() const { return std::filesystem::exists(dir_ / "de_DE.UTF-8" / "LC_NUMERIC"); }
  int Status() const { return status_; }
  // Names the locale in the environment, as a user's session would.
  void Select() const {
    setenv("LOCPATH", dir_.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
  }

 private:
  std::filesystem::path dir_;
  int status_ = 0;
};

TEST_F(InputCursor, ACommaLocaleWritesCommas) {
  ScratchGermanLocale german;
  // Without the built locale the lookup would fall back to the point, and the comma checks below
  // would fail for a reason outside the program.
  QUORVALE_NEEDS(german.Built(),
                 "localedef could not build de_DE.UTF-8 (status " << german.Status() << ")");
  german.Select();
  EXPECT_EQ(mCursor::UserDecimalSeparator(), ',');
  EXPECT_EQ(mCursor::CaptionText(24.95f, -5.5f), "Quorvale - 24,95, -5,5");
  EXPECT_EQ(mCursor::CaptionText(360.0f, 0.125f), "Quorvale - 360, 0,12");
  // Only the caption writes commas: the program's own locales stay "C".
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), '.');
}

TEST_F(InputCursor, TheSeparatorIsFoundOnceAndKept) {
  ScratchGermanLocale german;
  QUORVALE_NEEDS(german.Built(),
                 "localedef could not build de_DE.UTF-8 (status " << german.Status() << ")");
  // This first caption fixes the point for the calls that follow, so it has to come before Select.
  EXPECT_EQ(mCursor::CaptionText(24.95f, 0), "Quorvale - 24.95, 0");
  // A locale named after the first caption is not looked at...
  german.Select();
  EXPECT_EQ(mCursor::CaptionText(24.95f, 0), "Quorvale - 24.95, 0");
  // ...until the kept separator is forgotten.
  mCursor::ForgetUserDecimalSeparator();
  EXPECT_EQ(mCursor::CaptionText(24.95f, 0), "Quorvale - 24,95, 0");
}

}  // namespace
