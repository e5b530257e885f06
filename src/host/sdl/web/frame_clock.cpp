#include "host/sdl/web/frame_clock.h"

#include <emscripten.h>

namespace host::sdl {

// clang-format off
// Beside the wait, the page's figures: when the first frame showed (on the
// page's clock, from its start), how many passes ran, and how long they
// worked between their frames.
EM_ASYNC_JS(void, quorvale_wait_for_frame, (), {
  const stats = Module.quorvaleStats || (Module.quorvaleStats = {passes: 0, workMs: 0, boxMs: 0});
  const called = performance.now();
  if (stats.woke) stats.workMs += called - stats.woke;
  await new Promise(resolve => requestAnimationFrame(resolve));
  if (Module.quorvaleStopping) {
    JSEvents.removeAllEventListeners();
    if (Module.quorvaleHalted) Module.quorvaleHalted();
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

}  // namespace host::sdl
