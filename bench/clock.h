// A monotonic clock that every process on the machine shares, so a child
// can report a moment that its parent measures against.
#pragma once

#include <time.h>

namespace bench {

inline double NowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
