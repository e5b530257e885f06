// The browser's clock for the pacing of swaps. The page draws what the
// canvas holds when the program gives the browser back its turn, so a
// sleep here is a wait for animation frames; a blocking sleep would keep
// the page from ever showing a frame (and the C library's sleep until an
// absolute time sleeps that long from now).
#pragma once

#include "host/swap_pacing.h"

namespace host::sdl {

class FrameClock final : public PaceClock {
 public:
  Nanoseconds Now() override;
  // Waits for animation frames until `deadline` is reached, give or take
  // the jitter of the frames' times.
  void SleepUntil(Nanoseconds deadline) override;
};

// Gives the browser its turn until its next animation frame. Where the
// page has asked the program to stop (to start it again on another world),
// the wait never ends: the page drops this instance of the program.
void WaitForNextFrame();

}  // namespace host::sdl
