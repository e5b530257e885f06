#include "host/sdl/web/frame_clock.h"

#include <emscripten.h>

namespace host::sdl {
namespace {

// The frames' times jitter by a fraction of a millisecond; a deadline this
// close counts as met, or a display refreshing faster than the pace would
// wait a whole frame too many now and then.
constexpr Nanoseconds kFrameJitter = 2'000'000;

}  // namespace

// clang-format off
// Beside the wait, the page's figures: when the first frame showed, how
// many passes ran, and how long the passes worked between their frames.
EM_ASYNC_JS(void, quorvale_wait_for_frame, (), {
  const stats = Module.quorvaleStats || (Module.quorvaleStats = {passes: 0, workMs: 0, firstFrame: 0});
  const called = performance.now();
  if (stats.woke) stats.workMs += called - stats.woke;
  await new Promise(resolve => requestAnimationFrame(resolve));
  if (Module.quorvaleStopping) {
    JSEvents.removeAllEventListeners();
    await new Promise(() => {});
  }
  stats.woke = performance.now();
  if (!stats.firstFrame) stats.firstFrame = stats.woke;
  stats.passes++;
});
// clang-format on

void WaitForNextFrame() { quorvale_wait_for_frame(); }

Nanoseconds FrameClock::Now() {
  return static_cast<Nanoseconds>(emscripten_get_now() * 1'000'000.0);
}

void FrameClock::SleepUntil(Nanoseconds deadline) {
  while (Now() + kFrameJitter < deadline) WaitForNextFrame();
}

}  // namespace host::sdl
