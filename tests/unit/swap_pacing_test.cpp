// The pace of the buffer swaps, through a clock the test moves by hand and
// drivers simulated on it: one whose swap waits for the next refresh, one
// whose swap returns at once, and ones that change their minds.
#include "host/swap_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using host::Nanoseconds;
using host::RefreshPeriod;
using host::SwapPacer;

constexpr Nanoseconds kMs = 1'000'000;
constexpr Nanoseconds kSecond = host::kNanosecondsPerSecond;

class ScriptedClock final : public host::PaceClock {
 public:
  Nanoseconds Now() override { return now; }
  void SleepUntil(Nanoseconds deadline) override {
    sleeps.push_back(deadline);
    if (interruptNextAt > 0) {
      // A signal arrives before the deadline.
      now = std::max(now, interruptNextAt);
      interruptNextAt = 0;
      return;
    }
    now = std::max(now, deadline) + wakeLatency;
  }

  Nanoseconds now = 1000 * kSecond;
  Nanoseconds wakeLatency = 0;
  Nanoseconds interruptNextAt = 0;
  std::vector<Nanoseconds> sleeps;
};

enum class Driver { Waits, ReturnsAtOnce };

// A loop on one window: each pass does its work, swaps through the driver
// and hands the pacer the display's period.
class Loop {
 public:
  explicit Loop(int hertz = 60) : period(RefreshPeriod(hertz)) {}

  Nanoseconds Pass(Driver driver, Nanoseconds work = 1 * kMs) {
    clock.now += work;
    if (driver == Driver::Waits) {
      // The next refresh after the swap was asked for.
      clock.now = (clock.now / period + 1) * period;
    } else {
      clock.now += kMs / 10;
    }
    pacer.AfterSwap(period);
    returns.push_back(clock.now);
    return clock.now;
  }

  void Passes(int n, Driver driver, Nanoseconds work = 1 * kMs) {
    for (int i = 0; i < n; ++i) Pass(driver, work);
  }

  // How many passes returned within the second that starts `from`.
  int PassesInSecondFrom(Nanoseconds from) const {
    return static_cast<int>(std::count_if(returns.begin(), returns.end(), [&](Nanoseconds t) {
      return t >= from && t < from + kSecond;
    }));
  }

  Nanoseconds period;
  ScriptedClock clock;
  SwapPacer pacer{clock};
  std::vector<Nanoseconds> returns;
};

TEST(SwapPacing, RefreshPeriodsComeFromTheReportedRateOrSixtyHertz) {
  struct Case {
    int hertz;
    Nanoseconds period;
  } cases[] = {{60, 16'666'666}, {144, 6'944'444}, {75, 13'333'333},
               {0, 16'666'666},  {-1, 16'666'666}};
  for (const Case& c : cases) EXPECT_EQ(RefreshPeriod(c.hertz), c.period) << c.hertz;
}

TEST(SwapPacing, ADriverThatWaitsIsNeverWaitedFor) {
  Loop loop;
  loop.Passes(600, Driver::Waits, 3 * kMs);
  EXPECT_FALSE(loop.pacer.Pacing());
  EXPECT_TRUE(loop.clock.sleeps.empty()) << loop.clock.sleeps.size() << " sleeps";
  EXPECT_NEAR(loop.PassesInSecondFrom(loop.returns[60] + loop.period / 2), 60, 1);
}

TEST(SwapPacing, ADriverThatDoesNotWaitIsPacedToOneSwapPerRefresh) {
  for (int hertz : {60, 144, 75}) {
    Loop loop(hertz);
    loop.Passes(SwapPacer::kJudgedPasses + 1, Driver::ReturnsAtOnce);
    EXPECT_TRUE(loop.pacer.Pacing()) << hertz;
    loop.Passes(5 * hertz, Driver::ReturnsAtOnce);
    for (int second = 1; second < 4; ++second)
      EXPECT_NEAR(loop.PassesInSecondFrom(loop.returns[0] + second * kSecond), hertz, 1)
          << hertz << " Hz, second " << second;
  }
}

TEST(SwapPacing, LateWakeUpsDoNotAddUp) {
  // Every sleep overshoots by a fifth of a millisecond; with deadlines that
  // follow from each other the passes still keep to the refresh grid, where
  // sleeps measured from each wake-up would fall 120 ms behind over 600.
  Loop loop;
  loop.clock.wakeLatency = kMs / 5;
  loop.Passes(SwapPacer::kJudgedPasses + 1, Driver::ReturnsAtOnce);
  const Nanoseconds start = loop.returns.back();
  const int n = 600;
  loop.Passes(n, Driver::ReturnsAtOnce);
  const Nanoseconds behind = loop.returns.back() - (start + n * loop.period);
  EXPECT_GE(behind, 0);
  EXPECT_LE(behind, loop.clock.wakeLatency);
}

TEST(SwapPacing, ARefusedSwapIntervalIsPacedFromTheSecondSwap) {
  Loop loop;
  loop.pacer.DriverSyncs(false);
  loop.Passes(3, Driver::ReturnsAtOnce);
  EXPECT_TRUE(loop.pacer.Pacing());
  EXPECT_EQ(loop.returns[1], loop.returns[0] + loop.period);
  EXPECT_EQ(loop.returns[2], loop.returns[1] + loop.period);
  // Taking the interval later hands the judgement back to the measurements.
  loop.pacer.DriverSyncs(true);
  loop.Passes(SwapPacer::kJudgedPasses * SwapPacer::kTrialEvery, Driver::Waits);
  EXPECT_FALSE(loop.pacer.Pacing());
}

TEST(SwapPacing, ADriverThatStopsWaitingIsPacedWithinAFewPasses) {
  Loop loop;
  loop.Passes(300, Driver::Waits);
  ASSERT_FALSE(loop.pacer.Pacing());
  const Nanoseconds change = loop.returns.back();
  loop.Passes(SwapPacer::kJudgedPasses, Driver::ReturnsAtOnce);
  EXPECT_TRUE(loop.pacer.Pacing());
  loop.Passes(300, Driver::ReturnsAtOnce);
  EXPECT_NEAR(loop.PassesInSecondFrom(change + kSecond / 2), 60, 1);
  EXPECT_NEAR(loop.PassesInSecondFrom(change + 3 * kSecond / 2), 60, 1);
}

TEST(SwapPacing, ADriverThatBeginsToWaitIsLeftToItAgainWithoutLosingPasses) {
  Loop loop;
  loop.Passes(300, Driver::ReturnsAtOnce);
  ASSERT_TRUE(loop.pacer.Pacing());
  const Nanoseconds change = loop.returns.back();
  const std::size_t sleepsBefore = loop.clock.sleeps.size();
  // The trials find out within a handful of them.
  const int within = (SwapPacer::kJudgedPasses + 1) * SwapPacer::kTrialEvery;
  loop.Passes(within, Driver::Waits);
  EXPECT_FALSE(loop.pacer.Pacing());
  const std::size_t sleepsThen = loop.clock.sleeps.size();
  EXPECT_GT(sleepsThen, sleepsBefore) << "the change was not met while pacing";
  loop.Passes(300, Driver::Waits);
  EXPECT_EQ(loop.clock.sleeps.size(), sleepsThen) << "still waiting on a driver that waits";
  // Our wait and the driver's together never cost a refresh.
  for (int second = 0; second < 6; ++second)
    EXPECT_NEAR(loop.PassesInSecondFrom(change + second * kSecond), 60, 1) << second;
}

TEST(SwapPacing, AMachineSlowerThanTheRefreshIsNotHeldBack) {
  Loop loop;
  const Nanoseconds work = loop.period + 4 * kMs;
  loop.Passes(120, Driver::ReturnsAtOnce, work);
  EXPECT_FALSE(loop.pacer.Pacing());
  EXPECT_TRUE(loop.clock.sleeps.empty());
  for (std::size_t i = 1; i < loop.returns.size(); ++i)
    EXPECT_EQ(loop.returns[i] - loop.returns[i - 1], work + kMs / 10) << i;
}

TEST(SwapPacing, ALongPassIsNotMadeUpForByQuickOnes) {
  Loop loop;
  loop.Passes(60, Driver::ReturnsAtOnce);
  ASSERT_TRUE(loop.pacer.Pacing());
  loop.Pass(Driver::ReturnsAtOnce, 10 * loop.period);  // a hitch
  const Nanoseconds afterHitch = loop.returns.back();
  loop.Passes(80, Driver::ReturnsAtOnce);
  EXPECT_TRUE(loop.pacer.Pacing());
  // The next pass waits a full refresh from the late one, and the second
  // after it holds one pass a refresh, not a burst.
  EXPECT_EQ(loop.returns[61], afterHitch + loop.period);
  EXPECT_NEAR(loop.PassesInSecondFrom(afterHitch + loop.period / 2), 60, 1);
}

TEST(SwapPacing, ASignalEndsTheSleepEarlyAndTheGridHolds) {
  Loop loop;
  loop.Passes(10, Driver::ReturnsAtOnce);
  ASSERT_TRUE(loop.pacer.Pacing());
  const Nanoseconds grid = loop.returns.back();
  loop.clock.interruptNextAt = grid + loop.period / 3;
  loop.Pass(Driver::ReturnsAtOnce);
  EXPECT_EQ(loop.returns.back(), grid + loop.period / 3) << "the sleep ran on past the signal";
  loop.Pass(Driver::ReturnsAtOnce);
  EXPECT_EQ(loop.returns.back(), grid + 2 * loop.period);
}

TEST(SwapPacing, TrialPassesKeepThePaceOfAQuickDriver) {
  // The unpaced trial passes shorten one pass and lengthen the next; the
  // count of passes in any second stays one a refresh.
  Loop loop;
  loop.Passes(20 * SwapPacer::kTrialEvery, Driver::ReturnsAtOnce);
  EXPECT_TRUE(loop.pacer.Pacing());
  int shortPasses = 0;
  for (std::size_t i = 10; i < loop.returns.size(); ++i)
    if (loop.returns[i] - loop.returns[i - 1] < loop.period / 2) ++shortPasses;
  EXPECT_GE(shortPasses, 15) << "no trials were made";
  for (int second = 1; second < 9; ++second)
    EXPECT_NEAR(loop.PassesInSecondFrom(loop.returns[0] + second * kSecond), 60, 1) << second;
}

}  // namespace
