// The browser's clock for the pacing of swaps. The page shows what the
// canvas holds only once the program gives the browser its turn back, and
// every pass does so, waiting for the next animation frame after its swap:
// that is the page's pace, one pass a frame. A sleep of the pacer's on top
// would only skip frames, and a blocking one would keep the page from ever
// showing one (the C library's sleep until an absolute time, besides,
// sleeps that long from now).
#pragma once

#include "host/swap_pacing.h"

namespace host::sdl {

class FrameClock final : public PaceClock {
 public:
  Nanoseconds Now() override;
  // Returns at once: the pass has waited for its frame already.
  void SleepUntil(Nanoseconds) override {}
};

// Gives the browser its turn until its next animation frame. Where the
// page has asked the program to stop (to start it again on another world),
// the wait never ends: the page is told the program has halted, and hands
// its memory to the next instance.
void WaitForNextFrame();

}  // namespace host::sdl
