// Display modes, device capabilities and the cursor counter of the SDL
// host, on the offscreen driver (one mode: its desktop, 24 bits in 4 bytes).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "host/sdl/sdl_host.h"

using namespace host;

namespace {

// Checks the host's Windows-style display calls against what SDL itself reports for display 0, so
// the expected sizes follow the desktop and are not written in. Each test gets a freshly started
// host, and SetUp records the desktop mode that most of the tests compare with. kSize flags width,
// height and depth as the fields in use; the refresh rate is flagged separately where a case needs
// it.
constexpr std::uint32_t kSize = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;

class SdlHostDisplay : public ::testing::Test {
 protected:
  // The host must start before the desktop query, which needs SDL's video subsystem running. A
  // failed ASSERT here makes googletest skip the test body.
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(sdl.Start(&why)) << why;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  }
  sdl::SdlHost sdl;
  SDL_DisplayMode desktop{};
};

}  // namespace

TEST_F(SdlHostDisplay, ListedModesReportFourBytePixelsAsThirtyTwoBits) {
  ASSERT_EQ(SDL_BYTESPERPIXEL(desktop.format), 4) << "the offscreen desktop is 4 bytes a pixel";
  // Valid indices run from 0 to count - 1, so count itself is the first index past the end.
  const int count = SDL_GetNumDisplayModes(0);
  ASSERT_GE(count, 1);
  DevMode m;
  ASSERT_NE(sdl.EnumDisplaySettingsA(0, m), 0);
  EXPECT_EQ(m.dmPelsWidth, std::uint32_t(desktop.w));
  EXPECT_EQ(m.dmPelsHeight, std::uint32_t(desktop.h));
  EXPECT_EQ(m.dmBitsPerPel, 32u);
  EXPECT_EQ(m.dmDisplayFrequency, std::uint32_t(desktop.refresh_rate));
  // Past the end: 0, and the record keeps what the last call put there.
  DevMode kept = m;
  EXPECT_EQ(sdl.EnumDisplaySettingsA(std::uint32_t(count), kept), 0);
  EXPECT_EQ(kept.dmPelsWidth, m.dmPelsWidth);
  EXPECT_EQ(kept.dmBitsPerPel, m.dmBitsPerPel);
}

TEST_F(SdlHostDisplay, ASwitchSucceedsOnlyForAListedMode) {
  const std::uint32_t w = desktop.w, h = desktop.h, hz = desktop.refresh_rate;
  // Each mode lists its flags, bits per pixel, width, height and refresh rate in that order. The
  // rate counts only when DM_DISPLAYFREQUENCY is set: the first case succeeds with a rate of 0,
  // while the third fails because its flagged rate is 75 above the desktop's.
  struct Case {
    DevMode mode;
    int result;
  } cases[] = {
      {{kSize, 32, w, h, 0}, DISP_CHANGE_SUCCESSFUL},
      {{kSize | DM_DISPLAYFREQUENCY, 32, w, h, hz}, DISP_CHANGE_SUCCESSFUL},
      {{kSize | DM_DISPLAYFREQUENCY, 32, w, h, hz + 75}, DISP_CHANGE_BADMODE},
      {{kSize, 24, w, h, 0}, DISP_CHANGE_BADMODE},  // as SDL counts it: no such listed mode
      {{kSize, 16, w, h, 0}, DISP_CHANGE_BADMODE},
      {{kSize, 32, w + 1, h, 0}, DISP_CHANGE_BADMODE},
      {{kSize, 32, 0, 0, 0}, DISP_CHANGE_BADMODE},  // what a failed search leaves
  };
  for (const auto& c : cases)
    EXPECT_EQ(sdl.ChangeDisplaySettingsA(c.mode, CDS_FULLSCREEN), c.result)
        << c.mode.dmPelsWidth << "x" << c.mode.dmPelsHeight << "x" << c.mode.dmBitsPerPel << "@"
        << c.mode.dmDisplayFrequency << " fields " << std::hex << c.mode.dmFields;
}

TEST_F(SdlHostDisplay, TheDisplayInformationContextReportsTheCurrentMode) {
  const HDC ic = sdl.CreateICA("DISPLAY", "", "");
  ASSERT_NE(ic, 0u);
  EXPECT_EQ(sdl.GetDeviceCaps(ic, HORZRES), desktop.w);
  EXPECT_EQ(sdl.GetDeviceCaps(ic, VERTRES), desktop.h);
  EXPECT_EQ(sdl.GetDeviceCaps(ic, BITSPIXEL), 32);
  EXPECT_EQ(sdl.GetDeviceCaps(ic, VREFRESH), desktop.refresh_rate);
  EXPECT_EQ(sdl.DeleteDC(ic), 1);
  // The handle is spent after the first delete, so a second one returns 0.
  EXPECT_EQ(sdl.DeleteDC(ic), 0);
  EXPECT_EQ(sdl.GetDeviceCaps(ic, HORZRES), 0) << "a deleted context reports nothing";
  EXPECT_EQ(sdl.CreateICA("WINSPOOL", "", ""), 0u);
  // The device name is matched without regard to case; another name yields no context.
  EXPECT_NE(sdl.CreateICA("display", "", ""), 0u);
}

// The steps share one counter that starts at 0, so their order matters. After two hides it is at
// -2; the first show brings it to -1, still hidden, and the second to 0, visible again.
TEST_F(SdlHostDisplay, TheCursorShowsWhileTheCounterIsNotNegative) {
  struct Step {
    bool show;
    int counter;
    int visible;
  } steps[] = {{false, -1, SDL_DISABLE}, {false, -2, SDL_DISABLE}, {true, -1, SDL_DISABLE},
               {true, 0, SDL_ENABLE},    {true, 1, SDL_ENABLE},     {false, 0, SDL_ENABLE}};
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  for (const auto& s : steps) {
    EXPECT_EQ(sdl.ShowCursor(s.show), s.counter);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), s.visible) << "counter " << s.counter;
  }
}

// At 15 twips a pixel, a desktop 1024 pixels wide would report 15360, and dividing gives 1024
// back.
TEST_F(SdlHostDisplay, ScreenSizeIsInTwips) {
  EXPECT_EQ(sdl.TwipsPerPixelX(), 15.0f);
  EXPECT_EQ(sdl.TwipsPerPixelY(), 15.0f);
  EXPECT_EQ(sdl.ScreenWidth() / sdl.TwipsPerPixelX(), float(desktop.w));
  EXPECT_EQ(sdl.ScreenHeight() / sdl.TwipsPerPixelY(), float(desktop.h));
}
