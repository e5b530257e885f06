// The SDL host's fixed tables: the crosshair's pixels, the message-box
// buttons and icons, line breaks in box texts, and the mode rules.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/common/mode_matching.h"
#include "host/sdl/crosshair.h"
#include "host/sdl/display_modes.h"
#include "host/sdl/message_box.h"

using namespace host;
using host::common::CrosshairMask;

namespace {

// The drawing as the window's design describes it, written out
// independently of the midpoint method that draws it.
CrosshairMask DescribedCrosshair() {
  CrosshairMask m{};
  for (int i = 0; i <= 30; ++i)
    if (i <= 12 || i >= 18) m[i][15] = m[15][i] = true;
  auto ring = [&](int rowsAway, std::initializer_list<int> offsets) {
    for (int dy : {-rowsAway, rowsAway})
      for (int dx : offsets) m[15 + dy][15 + dx] = true;
  };
  ring(12, {-3, -2, -1, 0, 1, 2, 3});
  ring(11, {-5, -4, 4, 5});
  ring(10, {-7, -6, 6, 7});
  ring(9, {-8, 8});
  ring(8, {-9, 9});
  ring(7, {-10, 10});
  ring(6, {-10, 10});
  ring(5, {-11, 11});
  ring(4, {-11, 11});
  for (int dy = -3; dy <= 3; ++dy) m[15 + dy][3] = m[15 + dy][27] = true;
  return m;
}

std::string Picture(const CrosshairMask& m) {
  std::string s;
  for (const auto& row : m) {
    for (bool on : row) s += on ? '#' : '.';
    s += '\n';
  }
  return s;
}

}  // namespace

TEST(SdlHostRules, CrosshairPixelsAreTheDesignedDrawing) {
  const CrosshairMask drawn = host::common::MakeCrosshairMask();
  EXPECT_EQ(Picture(drawn), Picture(DescribedCrosshair()));
  // The hole in the middle and the corners stay transparent.
  for (int r = 13; r <= 17; ++r)
    for (int c = 13; c <= 17; ++c) EXPECT_FALSE(drawn[r][c]) << r << "," << c;
  EXPECT_FALSE(drawn[0][0]);
  EXPECT_EQ(host::common::kCrosshairHotX, 16);
  EXPECT_EQ(host::common::kCrosshairHotY, 16);
}

TEST(SdlHostRules, MessageBoxButtonsIconsAndKeyboardDefaults) {
  constexpr auto kReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  constexpr auto kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  struct Case {
    int style;
    std::uint32_t kind;
    bool yesNo;
  } cases[] = {
      {0x00, 0, false},                                 // restore failure: no icon
      {MB_OK | MB_ICONSTOP, SDL_MESSAGEBOX_ERROR, false},  // 0x10
      {MB_OK | MB_ICONEXCLAMATION, SDL_MESSAGEBOX_WARNING, false},  // 0x30
      {MB_OK | MB_ICONINFORMATION, SDL_MESSAGEBOX_INFORMATION, false},  // 0x40
      {MB_YESNO | MB_ICONQUESTION, SDL_MESSAGEBOX_INFORMATION, true},   // 0x24
      {MB_YESNO | MB_ICONEXCLAMATION, SDL_MESSAGEBOX_WARNING, true},    // 0x34
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    const auto layout = host::sdl::LayoutFor(c.style);
    EXPECT_EQ(layout.flags, c.kind);
    if (c.yesNo) {
      ASSERT_EQ(layout.buttons.size(), 2u);
      EXPECT_EQ(layout.buttons[0].id, IDYES);
      EXPECT_STREQ(layout.buttons[0].text, "Yes");
      EXPECT_EQ(layout.buttons[0].flags, kReturn);
      EXPECT_EQ(layout.buttons[1].id, IDNO);
      EXPECT_STREQ(layout.buttons[1].text, "No");
      EXPECT_EQ(layout.buttons[1].flags, kEscape);
      EXPECT_EQ(layout.unansweredId, IDNO) << "a question nobody could answer is answered No";
    } else {
      ASSERT_EQ(layout.buttons.size(), 1u);
      EXPECT_EQ(layout.buttons[0].id, IDOK);
      EXPECT_STREQ(layout.buttons[0].text, "OK");
      EXPECT_EQ(layout.buttons[0].flags, kReturn | kEscape);
      EXPECT_EQ(layout.unansweredId, IDOK);
    }
  }
}

TEST(SdlHostRules, LoneCarriageReturnsBreakBoxLines) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"The Requested Mode Is Not Supported By\rYour Video Card. Use Windowed Mode Instead?",
       "The Requested Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?"},
      {"a\r\nb", "a\nb"},
      {"a\nb", "a\nb"},
      {"a\r\rb\r", "a\n\nb\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host::common::BoxText(c.in), c.out) << c.in;
}

TEST(SdlHostRules, AFourBytePixelCountsAsThirtyTwoBits) {
  struct Case {
    Uint32 format;
    std::uint32_t bits;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, 32},    // X11's desktop: 24 bits in 4 bytes
      {SDL_PIXELFORMAT_ARGB8888, 32},
      {SDL_PIXELFORMAT_RGB24, 24},     // packed 3 bytes
      {SDL_PIXELFORMAT_RGB565, 16},
      {SDL_PIXELFORMAT_RGB555, 15},
      {SDL_PIXELFORMAT_INDEX8, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        host::common::ReportedBitsPerPixel(SDL_BYTESPERPIXEL(c.format), SDL_BITSPERPIXEL(c.format)),
        c.bits)
        << SDL_GetPixelFormatName(c.format);
}

TEST(SdlHostRules, WhichListedModeASwitchRequestMeans) {
  const DevMode current{0, 32, 1024, 768, 60};
  const DevMode listed{0, 32, 1280, 1024, 75};
  constexpr std::uint32_t kSize = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  struct Case {
    DevMode request;
    bool matches;
  } cases[] = {
      {{kSize, 32, 1280, 1024, 0}, true},  // any rate: the rate is not compared
      {{kSize | DM_DISPLAYFREQUENCY, 32, 1280, 1024, 75}, true},
      {{kSize | DM_DISPLAYFREQUENCY, 32, 1280, 1024, 60}, false},
      {{kSize, 24, 1280, 1024, 75}, false},
      {{kSize, 32, 1280, 1000, 75}, false},
      // Fields left out keep the current mode's values.
      {{DM_PELSWIDTH | DM_PELSHEIGHT, 0, 1280, 1024, 0}, true},
      {{DM_BITSPERPEL, 32, 0, 0, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::common::ModeSatisfies(listed, c.request, current), c.matches)
        << c.request.dmFields << " " << c.request.dmPelsWidth << "x" << c.request.dmPelsHeight
        << "x" << c.request.dmBitsPerPel << "@" << c.request.dmDisplayFrequency;
}

// The mode a switch takes among those that satisfy it. Left out, the rate
// stays what it is: a desktop at "0 Hz" (a rate the driver does not know)
// keeps its own mode, not the 75 Hz mode of its size listed before it.
TEST(SdlHostRules, ASwitchThatNamesNoRateKeepsTheRefreshOrTakesTheNearest) {
  constexpr std::uint32_t kSize = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  const std::vector<DevMode> listed = {
      {0, 32, 1280, 1024, 75}, {0, 32, 1280, 1024, 60}, {0, 32, 1280, 1024, 0},
      {0, 32, 1024, 768, 85},  {0, 32, 1024, 768, 70},  {0, 32, 1024, 768, 50},
      {0, 16, 1024, 768, 60},
  };
  struct Case {
    const char* what;
    DevMode request;
    std::uint32_t currentHz;
    int chosen;
  } cases[] = {
      {"the desktop's 0 Hz, offered", {kSize, 32, 1280, 1024, 75}, 0, 2},
      {"the desktop's 60 Hz, offered", {kSize, 32, 1280, 1024, 0}, 60, 1},
      {"the desktop's 75 Hz, offered", {kSize, 32, 1280, 1024, 0}, 75, 0},
      {"60 Hz not offered at 1024 x 768: 50 and 70 are as near", {kSize, 32, 1024, 768, 0}, 60, 4},
      {"nearest below", {kSize, 32, 1024, 768, 0}, 52, 5},
      {"nearest above everything", {kSize, 32, 1024, 768, 0}, 144, 3},
      {"the depth still counts", {kSize, 16, 1024, 768, 0}, 85, 6},
      {"a named rate takes the first at that rate", {kSize | DM_DISPLAYFREQUENCY, 32, 1280, 1024, 60}, 0, 1},
      {"a named rate not offered", {kSize | DM_DISPLAYFREQUENCY, 32, 1280, 1024, 30}, 60, -1},
      {"a size not offered", {kSize, 32, 800, 600, 0}, 60, -1},
  };
  for (const auto& c : cases) {
    const DevMode current{0, 32, 1280, 1024, c.currentHz};
    EXPECT_EQ(host::common::ChosenMode(listed, c.request, current), c.chosen) << c.what;
  }
}

// A signal during a box that reports a failure keeps the failure's status;
// during any other box, the status of a run a signal ended.
TEST(SdlHostRules, ASignalDuringAFailureBoxEndsWithTheFailuresStatus) {
  struct Case {
    int style;
    int status;
  } cases[] = {
      {MB_OK | MB_ICONSTOP, 1},            // a run-time error; "Program Will Now Close."
      {MB_OK | MB_ICONEXCLAMATION, 1},     // the window could not be opened
      {MB_YESNO | MB_ICONQUESTION, 0},     // the start-up question
      {MB_YESNO | MB_ICONEXCLAMATION, 0},  // the mode question: nothing has failed yet
      {MB_OK | MB_ICONINFORMATION, 0},     // a shutdown notice; the run goes on
      {MB_OK, 0},                          // the mode could not be restored; the run goes on
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::sdl::EndedBySignalStatus(c.style), c.status) << std::hex << c.style;
}

// A box that could not be shown says why and what it was taken to answer.
TEST(SdlHostRules, ABoxThatCannotShowSaysWhyAndItsAnswer) {
  EXPECT_EQ(host::sdl::UnshownLine("Start FullScreen?", "No message system available",
                                   host::sdl::LayoutFor(MB_YESNO | MB_ICONQUESTION)),
            "Quorvale: the message box \"Start FullScreen?\" could not be shown (No message "
            "system available); it is answered No");
  EXPECT_EQ(host::sdl::UnshownLine("Quorvale", "", host::sdl::LayoutFor(MB_OK | MB_ICONSTOP)),
            "Quorvale: the message box \"Quorvale\" could not be shown (SDL gives no reason); it "
            "is answered OK");
  const std::string line = host::sdl::UnshownLine(
      "ERROR", std::string(5000, 'r'), host::sdl::LayoutFor(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_LT(line.size(), 400u) << "a library's reason is shortened";
}
