// The system's monotonic clock, for pacing the swaps.
#pragma once

#include "host/swap_pacing.h"

namespace host {

class MonotonicClock final : public PaceClock {
 public:
  Nanoseconds Now() override;
  // An absolute-deadline sleep. A signal ends it early, so a request to
  // stop is not held up by it (it is at most one refresh anyway).
  void SleepUntil(Nanoseconds deadline) override;
};

}  // namespace host
