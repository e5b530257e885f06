// The SDL host's swaps on a driver that does not wait for the refresh (the
// offscreen one): they keep to one a refresh all the same.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/swap_pacing.h"
#include "support/no_events.h"

using namespace host;

namespace {

TEST(SdlHostPacing, SwapsOnADriverThatDoesNotWaitLastARefreshEach) {
  sdl::SdlHost sdl;
  std::string why;
  ASSERT_TRUE(sdl.Start(&why)) << why;
  testing_support::NoEvents events;
  const FormId form = sdl.CreateForm(&events);
  const HDC dc = sdl.GetDC(form);
  PixelFormatDescriptor pfd;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  ASSERT_NE(sdl.SetPixelFormat(dc, sdl.ChoosePixelFormat(dc, pfd), pfd), 0);
  const HGLRC rc = sdl.wglCreateContext(dc);
  ASSERT_NE(sdl.wglMakeCurrent(dc, rc), 0);

  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl.NativeWindow(form)), &mode),
            0);
  const std::chrono::nanoseconds period(RefreshPeriod(mode.refresh_rate));

  // The first passes are the driver's own while it is judged; after them
  // every pass lasts a refresh at least, however quick the machine is.
  constexpr int kSwaps = 45;
  constexpr int kJudging = SwapPacer::kJudgedPasses + 1;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSwaps; ++i) {
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(sdl.SwapBuffers(dc), 1);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, (kSwaps - kJudging - 1) * period)
      << std::chrono::duration<double, std::milli>(elapsed).count() << " ms for " << kSwaps
      << " swaps at " << mode.refresh_rate << " Hz";
  sdl.Close(form);
}

}  // namespace
