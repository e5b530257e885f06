#include "host/swap_pacing.h"

namespace host {

Nanoseconds RefreshPeriod(int hertz) {
  return kNanosecondsPerSecond / (hertz > 0 ? hertz : 60);
}

bool SwapPacer::Pacing() const {
  if (refused_) return true;
  // Until the first passes are measured the driver is given the benefit
  // of the doubt; then the majority of the latest passes decides.
  if (judged_ < kJudgedPasses) return false;
  int quick = 0;
  for (bool q : quick_) quick += q ? 1 : 0;
  return 2 * quick > kJudgedPasses;
}

void SwapPacer::Judge(Nanoseconds pass, Nanoseconds period) {
  // A driver that waits makes a pass last one refresh, give or take the
  // timer's jitter; a tenth short is not jitter.
  quick_[next_] = 10 * pass < 9 * period;
  next_ = (next_ + 1) % kJudgedPasses;
  if (judged_ < kJudgedPasses) ++judged_;
}

void SwapPacer::AfterSwap(Nanoseconds period) {
  const Nanoseconds now = clock_->Now();
  if (unpacedSince_) Judge(now - *unpacedSince_, period);
  unpacedSince_.reset();

  if (!previous_ || !Pacing() || period <= 0) {
    previous_ = now;
    unpacedSince_ = now;
    sinceTrial_ = 0;
    return;
  }
  const Nanoseconds deadline = *previous_ + period;
  if (deadline <= now) {
    // A pass that took longer than a refresh is not made up for by
    // shorter ones after it.
    previous_ = now;
    unpacedSince_ = now;
    return;
  }
  previous_ = deadline;
  if (++sinceTrial_ >= kTrialEvery) {
    // A trial: this pass returns at once and the next one is measured as
    // the driver makes it. The next deadline still follows from this one,
    // so the number of passes in a second does not change.
    sinceTrial_ = 0;
    unpacedSince_ = now;
    return;
  }
  clock_->SleepUntil(deadline);
}

}  // namespace host
