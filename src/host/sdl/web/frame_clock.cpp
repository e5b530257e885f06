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
EM_ASYNC_JS(void, quorvale_wait_for_frame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
  if (Module.quorvaleStopping) {
    JSEvents.removeAllEventListeners();
    await new Promise(() => {});
  }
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
