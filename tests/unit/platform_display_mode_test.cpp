/*
 * Drives the saving, searching, entering and restoring of display modes against a fake host that
 * logs each call as text and answers from scripted modes and results. Entering records the current
 * mode, searches the list, lays the wanted values over the record found and asks for the switch; a
 * refusal leads to a question that ends in windowed mode or in the end of the program. Restoring
 * takes the same path from the recorded values, but a refusal just shows a message. The record
 * lives in the OGLUtils::SavedDisplay globals, which outlast a test, so the restore tests fill in
 * the values they depend on first.
 */
#include "platform/display_mode.h"

#include <gtest/gtest.h>

#include "support/fake_host.h"

using testing_support::FakeHost;
using testing_support::ScopedFakeHost;

namespace {

// The mask says which values of a mode record count in a switch. The two masks differ in one bit,
// 0x400000, which makes the rate part of the request.
constexpr std::uint32_t kSizeAndDepth = 0x1C0000;
constexpr std::uint32_t kWithRate = 0x5C0000;

host::DevMode Mode(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t hz) {
  host::DevMode m;
  m.dmPelsWidth = w;
  m.dmPelsHeight = h;
  m.dmBitsPerPel = bits;
  m.dmDisplayFrequency = hz;
  // A junk mask on the listed modes makes it visible if a switch passes on the listed mask instead
  // of setting its own.
  m.dmFields = 0xAB;  // whatever the enumeration left
  return m;
}

// The mask is left out of the comparison, so a search result is judged by size, depth and rate
// alone.
bool Same(const host::DevMode& a, const host::DevMode& b) {
  return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight &&
         a.dmBitsPerPel == b.dmBitsPerPel && a.dmDisplayFrequency == b.dmDisplayFrequency;
}

// This is how the fake logs a box: text, title and flags, parted by bars. The carriage return is
// part of the text; the message of a refused restore has a space there instead.
const char* kFallbackQuestion =
    "MessageBox(The Requested Mode Is Not Supported By\rYour Video Card. Use Windowed Mode "
    "Instead?|Quorvale GL|0x34)";

}  // namespace

TEST(DisplayMode, SaveReadsTheFourCapabilitiesInOrderAndReleasesTheContext) {
  ScopedFakeHost s;
  s.fake.currentMode = Mode(1280, 1024, 32, 75);
  OGLUtils::SaveDisplayMode();
  EXPECT_EQ(OGLUtils::SavedDisplayWidth, 1280);
  EXPECT_EQ(OGLUtils::SavedDisplayHeight, 1024);
  EXPECT_EQ(OGLUtils::SavedDisplayBits, 32);
  EXPECT_EQ(OGLUtils::SavedDisplayFrequency, 75);
  // Comparing the whole log pins the order and also proves that the context 9000 is released once,
  // after the last read. An extra query would fail the test too.
  EXPECT_EQ(s.fake.calls, (std::vector<std::string>{
                              "CreateICA(DISPLAY||)", "GetDeviceCaps(9000|8)",
                              "GetDeviceCaps(9000|10)", "GetDeviceCaps(9000|12)",
                              "GetDeviceCaps(9000|116)", "DeleteDC(9000)"}));
}

// The search takes the first record that matches in size, depth and rate, where a rate of -1
// matches every rate. With no match it returns the last record instead of signalling failure, so a
// caller can't tell the two apart without comparing values itself.
TEST(DisplayMode, FindTable) {
  // The last depth, 0x10020, has 0x0020 = 32 in its low 16 bits, so it counts as a 32-bit mode. It
  // is also the record that a failed search returns.
  const std::vector<host::DevMode> list = {
      Mode(800, 600, 16, 60),  Mode(1280, 1024, 32, 60), Mode(1280, 1024, 32, 75),
      Mode(1024, 768, 32, 60), Mode(1280, 1024, 0x10020, 85)};
  struct Case {
    const char* what;
    std::vector<host::DevMode> modes;
    int w, h, bits, hz;
    host::DevMode expected;
  } cases[] = {
      {"any rate: first listed of two rates wins", list, 1280, 1024, 32, -1, list[1]},
      {"a given rate picks that one", list, 1280, 1024, 32, 75, list[2]},
      {"depth compares its low 16 bits only", list, 1280, 1024, 32, 85, list[4]},
      {"missing: the last listed record", list, 640, 480, 32, -1, list[4]},
      {"missing rate: the last listed record", list, 1024, 768, 32, 1, list[4]},
      {"the last record itself is tested", list, 1280, 1024, 32, 85, list[4]},
      {"empty list: all zeros", {}, 1280, 1024, 32, -1, host::DevMode{}},
  };
  for (const auto& c : cases) {
    ScopedFakeHost s;
    s.fake.modes = c.modes;
    host::DevMode got = OGLUtils::FindDisplayMode(static_cast<std::int16_t>(c.w),
                                                  static_cast<std::int16_t>(c.h),
                                                  static_cast<std::int16_t>(c.bits), c.hz);
    EXPECT_TRUE(Same(got, c.expected)) << c.what << ": got " << got.dmPelsWidth << "x"
                                       << got.dmPelsHeight << "x" << got.dmBitsPerPel << "@"
                                       << got.dmDisplayFrequency;
  }
}

TEST(DisplayMode, EnterSwitchesToTheWantedModeAndRecordsTheOldOne) {
  ScopedFakeHost s;
  s.fake.currentMode = Mode(1280, 1024, 16, 70);
  s.fake.modes = {Mode(1280, 1024, 16, 70), Mode(1280, 1024, 32, 60), Mode(1280, 1024, 32, 75)};
  // The flag and the rate are named variables because the call can write the flag back: it turns
  // false when the user settles for windowed mode.
  base::Bool16 fullScreen = base::True;
  std::int32_t anyRate = -1;
  OGLUtils::EnterFullscreenMode(1280, 1024, 32, fullScreen, anyRate);
  EXPECT_EQ(fullScreen, base::True);
  EXPECT_EQ(OGLUtils::SavedDisplayBits, 16);
  EXPECT_EQ(OGLUtils::SavedDisplayFrequency, 70);
  ASSERT_EQ(s.fake.displayChanges.size(), 1u);
  // The 60 comes along from the first matching record, but the mask 0x1C0000 lacks the rate bit,
  // so no particular rate is requested.
  EXPECT_EQ(s.fake.CallsStartingWith("ChangeDisplaySettingsA"),
            std::vector<std::string>{"ChangeDisplaySettingsA(1280x1024x32@60|fields=0x1C0000|4)"});
  EXPECT_TRUE(s.fake.CallsStartingWith("MessageBox").empty());
}

// A given rate does two things: it steers the search past the 60 Hz record, and it sets the rate
// bit in the mask.
TEST(DisplayMode, EnterWithARateSetsItAndItsField) {
  ScopedFakeHost s;
  s.fake.modes = {Mode(1280, 1024, 32, 60), Mode(1280, 1024, 32, 75)};
  base::Bool16 fullScreen = base::True;
  std::int32_t rate = 75;
  OGLUtils::EnterFullscreenMode(1280, 1024, 32, fullScreen, rate);
  ASSERT_EQ(s.fake.displayChanges.size(), 1u);
  EXPECT_EQ(s.fake.displayChanges[0].dmDisplayFrequency, 75u);
  EXPECT_EQ(s.fake.displayChanges[0].dmFields, kWithRate);
}

TEST(DisplayMode, EnterUnlistedModeStillAsksForTheWantedValues) {
  ScopedFakeHost s;
  // Only a 16-bit mode: the search ends on it, and the wanted values go on top.
  s.fake.modes = {Mode(1280, 1024, 0xABCD0010, 60)};
  s.fake.messageBoxAnswers = {host::IDYES};
  base::Bool16 fullScreen = base::True;
  std::int32_t anyRate = -1;
  OGLUtils::EnterFullscreenMode(1280, 1024, 32, fullScreen, anyRate);
  ASSERT_EQ(s.fake.displayChanges.size(), 1u);
  // The wanted depth replaces just the low 16 bits of the listed one: 0xABCD0010 with 32 laid over
  // it becomes 0xABCD0020.
  EXPECT_EQ(s.fake.displayChanges[0].dmBitsPerPel, 0xABCD0020u);  // high bits kept
  EXPECT_EQ(s.fake.displayChanges[0].dmFields, kSizeAndDepth);
}

// The 32-bit mode isn't listed, so the switch is refused and the question appears. Yes must clear
// the caller's flag, leave the display at 16 bits and let the program go on.
TEST(DisplayMode, FallbackYesGoesWindowedAndKeepsTheDisplay) {
  ScopedFakeHost s;
  s.fake.currentMode = Mode(1280, 1024, 16, 60);
  s.fake.modes = {Mode(1280, 1024, 16, 60)};
  s.fake.messageBoxAnswers = {host::IDYES};
  base::Bool16 fullScreen = base::True;
  std::int32_t anyRate = -1;
  OGLUtils::EnterFullscreenMode(1280, 1024, 32, fullScreen, anyRate);
  EXPECT_EQ(fullScreen, base::False);
  EXPECT_EQ(s.fake.CallsStartingWith("MessageBox"), std::vector<std::string>{kFallbackQuestion});
  EXPECT_EQ(s.fake.currentMode.dmBitsPerPel, 16u);
  EXPECT_EQ(s.fake.IndexOf("End"), -1);
}

TEST(DisplayMode, FallbackNoTellsAndEndsTheProgram) {
  ScopedFakeHost s;
  s.fake.modes = {Mode(1280, 1024, 16, 60)};
  s.fake.messageBoxAnswers = {host::IDNO};
  base::Bool16 fullScreen = base::True;
  std::int32_t anyRate = -1;
  int status = 0;
  // The fake's End throws Ended, which stands in for the process stopping. Code after the call to
  // End therefore doesn't run, and the status can be read from the exception.
  try {
    OGLUtils::EnterFullscreenMode(1280, 1024, 32, fullScreen, anyRate);
    ADD_FAILURE() << "the program went on";
  } catch (const FakeHost::Ended& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(s.fake.CallsStartingWith("MessageBox"),
            (std::vector<std::string>{kFallbackQuestion,
                                      "MessageBox(Program Will Now Close.|ERROR|0x10)"}));
  EXPECT_EQ(s.fake.calls.back(), "End(1)");
}

// The recorded rate of 75 is listed, so the second record is chosen and the rate bit is set. The
// globals are filled by hand, which keeps this test independent of the saving step.
TEST(DisplayMode, RestoreSwitchesBackToTheRecordedModeAtItsRate) {
  ScopedFakeHost s;
  s.fake.modes = {Mode(1280, 1024, 32, 60), Mode(1280, 1024, 32, 75), Mode(800, 600, 32, 60)};
  OGLUtils::SavedDisplayWidth = 1280;
  OGLUtils::SavedDisplayHeight = 1024;
  OGLUtils::SavedDisplayBits = 32;
  OGLUtils::SavedDisplayFrequency = 75;
  OGLUtils::RestoreDisplayMode();
  EXPECT_EQ(s.fake.CallsStartingWith("ChangeDisplaySettingsA"),
            std::vector<std::string>{"ChangeDisplaySettingsA(1280x1024x32@75|fields=0x5C0000|4)"});
  EXPECT_TRUE(s.fake.CallsStartingWith("MessageBox").empty());
}

// A display that answers 0 or 1 for its default rate lists no mode at that
// rate. The restore then takes the recorded size and depth at any rate,
// instead of whatever mode the list happens to end with.
TEST(DisplayMode, RestoreWithAnUnlistedRateTakesTheRecordedSizeAtAnyRate) {
  struct Case {
    const char* what;
    std::vector<host::DevMode> modes;
    std::string expected;
  } cases[] = {
      {"listed at other rates: the first of them",
       {Mode(1024, 768, 32, 60), Mode(1280, 1024, 32, 60), Mode(1280, 1024, 32, 75),
        Mode(800, 600, 16, 60)},
       "ChangeDisplaySettingsA(1280x1024x32@60|fields=0x1C0000|4)"},
      {"not listed at all: the recorded size and depth are asked for",
       {Mode(1024, 768, 32, 60), Mode(800, 600, 0x10010, 60)},
       "ChangeDisplaySettingsA(1280x1024x65568@60|fields=0x1C0000|4)"},
  };
  for (const auto& c : cases) {
    ScopedFakeHost s;
    s.fake.modes = c.modes;
    OGLUtils::SavedDisplayWidth = 1280;
    OGLUtils::SavedDisplayHeight = 1024;
    OGLUtils::SavedDisplayBits = 32;
    OGLUtils::SavedDisplayFrequency = 1;
    OGLUtils::RestoreDisplayMode();
    // In both rows the rate bit is absent, since the second search ran without a rate. In the
    // second row that search fails too and returns 800x600 with depth 0x10010; the recorded size
    // goes on top, and 32 in the low 16 bits makes 0x10020, which is 65568.
    EXPECT_EQ(s.fake.CallsStartingWith("ChangeDisplaySettingsA"),
              std::vector<std::string>{c.expected})
        << c.what;
  }
}

TEST(DisplayMode, RestoreRefusedShowsTheMessageAndGoesOn) {
  ScopedFakeHost s;
  s.fake.modes = {Mode(1280, 1024, 32, 60)};
  // The mode is listed, so the refusal has to be scripted. On the way back there is no question to
  // ask: the box merely informs, and the caller carries on.
  s.fake.changeDisplayResults = {host::DISP_CHANGE_FAILED};
  OGLUtils::SavedDisplayWidth = 1280;
  OGLUtils::SavedDisplayHeight = 1024;
  OGLUtils::SavedDisplayBits = 32;
  OGLUtils::SavedDisplayFrequency = 60;
  OGLUtils::RestoreDisplayMode();
  EXPECT_EQ(s.fake.CallsStartingWith("MessageBox"),
            std::vector<std::string>{
                "MessageBox(The Requested Mode Is Not Supported By Your Video Card|Quorvale GL|0x0)"});
  EXPECT_EQ(s.fake.IndexOf("End"), -1);
}

TEST(DisplayMode, RestoreOfAnOversizedRecordIsAnOverflow) {
  ScopedFakeHost s;
  // The record can hold values that the search's 16-bit parameters can't. 40000 is above 32767, so
  // the conversion throws before a switch is requested.
  OGLUtils::SavedDisplayWidth = 40000;
  OGLUtils::SavedDisplayHeight = 1024;
  OGLUtils::SavedDisplayBits = 32;
  try {
    OGLUtils::RestoreDisplayMode();
    ADD_FAILURE() << "no error";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
  }
  EXPECT_TRUE(s.fake.CallsStartingWith("ChangeDisplaySettingsA").empty());
}

// The number after the equals sign is the counter after the call. The count is first driven below
// zero and then raised until it is 1, and each phase calls before it tests. That is why a start of
// -3 still gets one hide, to -4, while a start of 2 needs three hides to reach -1.
TEST(DisplayMode, RestoreCursorCountEndsAtOne) {
  struct Case {
    int start;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"ShowCursor(FALSE)=-1", "ShowCursor(TRUE)=0", "ShowCursor(TRUE)=1"}},
      {-3,
       {"ShowCursor(FALSE)=-4", "ShowCursor(TRUE)=-3", "ShowCursor(TRUE)=-2",
        "ShowCursor(TRUE)=-1", "ShowCursor(TRUE)=0", "ShowCursor(TRUE)=1"}},
      {2,
       {"ShowCursor(FALSE)=1", "ShowCursor(FALSE)=0", "ShowCursor(FALSE)=-1",
        "ShowCursor(TRUE)=0", "ShowCursor(TRUE)=1"}},
  };
  for (const auto& c : cases) {
    ScopedFakeHost s;
    s.fake.cursorCounter = c.start;
    OGLUtils::RestoreCursorCount();
    EXPECT_EQ(s.fake.calls, c.expected) << "from " << c.start;
    EXPECT_EQ(s.fake.cursorCounter, 1);
  }
}
