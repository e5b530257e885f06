// The pace of one window's buffer swaps: one pass per refresh, as on a
// display that synchronises the swap, also where the driver's swap returns
// at once (software GL, virtual machines, remote desktops, sync turned off).
//
// The walk-through's rates are per pass, so a loop that ran as fast as the
// machine allows would walk and turn as fast as the machine allows. Where
// the driver is seen not to wait, the swap waits instead, until one refresh
// period has passed since the previous swap returned. Deadlines are
// absolute and follow on from each other, so a late wake-up does not push
// every later pass back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace host {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;

// A monotonic clock and a sleep until a point on it.
class PaceClock {
 public:
  virtual ~PaceClock() = default;
  virtual Nanoseconds Now() = 0;
  // Returns at `deadline` or a little after it; sooner when a signal
  // interrupts the sleep.
  virtual void SleepUntil(Nanoseconds deadline) = 0;
};

// The refresh period of a display reporting `hertz`; 60 Hz where it
// reports none.
Nanoseconds RefreshPeriod(int hertz);

class SwapPacer {
 public:
  // How many of the latest passes the driver is judged on, and how often a
  // paced pass is left unpaced to see whether the driver has begun to wait
  // after all.
  static constexpr int kJudgedPasses = 5;
  static constexpr int kTrialEvery = 30;

  explicit SwapPacer(PaceClock& clock) : clock_(&clock) {}

  // Whether the driver took a swap interval of 1. One that refused it is
  // paced whatever its swaps seem to do.
  void DriverSyncs(bool accepted) { refused_ = !accepted; }

  // Called as soon as the driver's swap has returned; `period` is the
  // display's refresh period. Waits where the pace needs it.
  void AfterSwap(Nanoseconds period);

  // Whether swaps are being paced here rather than by the driver.
  bool Pacing() const;

 private:
  void Judge(Nanoseconds pass, Nanoseconds period);

  PaceClock* clock_;
  bool refused_ = false;
  // The latest passes measured without a wait of ours in them: true for
  // one that was clearly shorter than a refresh.
  std::array<bool, kJudgedPasses> quick_{};
  int judged_ = 0;
  int next_ = 0;
  // When the previous swap returned, as scheduled: the base of the next
  // deadline.
  std::optional<Nanoseconds> previous_;
  // When the previous swap returned without waiting, if it did: the start
  // of a pass the driver can be judged on.
  std::optional<Nanoseconds> unpacedSince_;
  int sinceTrial_ = 0;
};

}  // namespace host
