#include "host/posix/monotonic_clock.h"

#include <time.h>

namespace host {

Nanoseconds MonotonicClock::Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<Nanoseconds>(t.tv_sec) * kNanosecondsPerSecond + t.tv_nsec;
}

void MonotonicClock::SleepUntil(Nanoseconds deadline) {
  if (deadline <= 0) return;
  timespec t{};
  t.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
  t.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
  // EINTR is an early return, which is all a signal should cause here.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

}  // namespace host
