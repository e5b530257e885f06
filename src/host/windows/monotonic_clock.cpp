// The pacer's clock on Windows: the performance counter, and a waitable
// timer for the sleep. Sleep() rounds up to the scheduler's tick (15.6 ms
// unless someone raised the rate), a whole frame at 60 Hz; a
// high-resolution timer wakes within a fraction of a millisecond.
#include "host/posix/monotonic_clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/windows/end_event.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace host {
namespace {

HANDLE Timer() {
  // Windows before 10 (1803), and wine, lack the high-resolution kind;
  // their plain timers follow the scheduler's tick, which the program
  // then asks to be 1 ms for as long as it runs.
  static const HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (t == nullptr) {
      using Period = UINT(WINAPI*)(UINT);
      if (HMODULE winmm = LoadLibraryW(L"winmm.dll"))
        if (auto begin = reinterpret_cast<Period>(
                reinterpret_cast<void*>(GetProcAddress(winmm, "timeBeginPeriod"))))
          begin(1);
      t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    return t;
  }();
  return timer;
}

long long Frequency() {
  static const long long f = [] {
    LARGE_INTEGER q{};
    QueryPerformanceFrequency(&q);
    return q.QuadPart > 0 ? q.QuadPart : 1;
  }();
  return f;
}

}  // namespace

Nanoseconds MonotonicClock::Now() {
  LARGE_INTEGER c{};
  QueryPerformanceCounter(&c);
  const long long f = Frequency();
  // In two parts, so that a long uptime cannot overflow the product.
  return (c.QuadPart / f) * kNanosecondsPerSecond + (c.QuadPart % f) * kNanosecondsPerSecond / f;
}

void MonotonicClock::SleepUntil(Nanoseconds deadline) {
  const Nanoseconds left = deadline - Now();
  if (left <= 0) return;
  const HANDLE timer = Timer();
  if (timer == nullptr) {
    Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
    return;
  }
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>((left + 99) / 100);  // relative, in 100 ns
  if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) return;
  // An end request ends the sleep early, as a signal does on POSIX.
  HANDLE both[2] = {timer, static_cast<HANDLE>(windows::EndEvent())};
  WaitForMultipleObjects(both[1] != nullptr ? 2 : 1, both, FALSE, INFINITE);
}

}  // namespace host
