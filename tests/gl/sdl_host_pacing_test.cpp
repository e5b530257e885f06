// The SDL host's swaps on a driver that does not wait for the refresh (the
// offscreen one): they keep to one a refresh all the same.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sdl/window_system.h"
#include "gl_window.h"
#include "host/swap_pacing.h"
#include "support/no_events.h"

using namespace host;
using gl_testing::OpenGlWindow;

namespace {

TEST(SdlHostPacing, SwapsOnADriverThatDoesNotWaitLastARefreshEach) {
  sdl::SdlHost sdl;
  std::string why;
  ASSERT_TRUE(sdl.Start(&why)) << why;
  testing_support::NoEvents events;
  FormId form = 0;
  const HDC dc = OpenGlWindow(sdl, events, form);
  ASSERT_NE(dc, 0u);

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

namespace {

// A display whose refresh the test sets, and how often it was asked.
std::atomic<int> scriptedHz{75};
std::atomic<int> refreshReads{0};

class ScriptedRefresh : public sdl::WindowSystem {
 public:
  int RefreshRate(SDL_Window*) override {
    ++refreshReads;
    return scriptedHz;
  }
};

std::unique_ptr<sdl::WindowSystem> MakeScriptedRefresh(const char*) {
  return std::make_unique<ScriptedRefresh>();
}

std::chrono::nanoseconds TimeOfSwaps(sdl::SdlHost& sdl, HDC dc, int swaps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < swaps; ++i) {
    glClear(GL_COLOR_BUFFER_BIT);
    sdl.SwapBuffers(dc);
  }
  return std::chrono::steady_clock::now() - start;
}

double Ms(std::chrono::nanoseconds t) { return std::chrono::duration<double, std::milli>(t).count(); }

}  // namespace

// The display goes from 75 to 30 Hz while the program runs: once it says
// so, the pace is 30 passes a second, in the window that was open and in
// the next one (F1). Until then the rate is not asked for again.
TEST(SdlHostPacing, ARefreshThatChangesWhileRunningSetsThePace) {
  scriptedHz = 75;
  refreshReads = 0;
  sdl::SdlHost sdl(MakeScriptedRefresh);
  std::string why;
  ASSERT_TRUE(sdl.Start(&why)) << why;
  testing_support::NoEvents events;
  FormId form = 0;
  HDC dc = OpenGlWindow(sdl, events, form);
  ASSERT_NE(dc, 0u);
  constexpr int kJudging = SwapPacer::kJudgedPasses + 1;
  const std::chrono::nanoseconds at30(RefreshPeriod(30));

  TimeOfSwaps(sdl, dc, kJudging + 10);
  EXPECT_EQ(refreshReads, 1) << "the rate is read once, not at every swap";

  scriptedHz = 30;
  TimeOfSwaps(sdl, dc, 10);
  EXPECT_EQ(refreshReads, 1) << "no change was reported";

  SDL_Event changed{};
  changed.type = SDL_DISPLAYEVENT;
  changed.display.display = 0;
  changed.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  ASSERT_EQ(SDL_PushEvent(&changed), 1);
  sdl.DoEvents();
  constexpr int kSwaps = 20;
  const auto paced = TimeOfSwaps(sdl, dc, kSwaps);
  EXPECT_EQ(refreshReads, 2);
  EXPECT_GE(paced, (kSwaps - 1) * at30) << Ms(paced) << " ms for " << kSwaps << " swaps at 30 Hz";

  // A new window (F1) keeps the display's new rate.
  sdl.Close(form);
  dc = OpenGlWindow(sdl, events, form);
  ASSERT_NE(dc, 0u);
  const auto next = TimeOfSwaps(sdl, dc, kJudging + kSwaps);
  EXPECT_GE(next, (kSwaps - 1) * at30) << Ms(next) << " ms in the new window";
  sdl.Close(form);
}
