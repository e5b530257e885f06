#include "host/posix/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host/host.h"

namespace host {
namespace {

std::atomic<int> requested{0};
int wakePipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

void OnEndSignal(int sig) {
  const int saved = errno;
  int none = 0;
  requested.compare_exchange_strong(none, sig);
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

void CatchEndSignals() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns to be asked
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

int EndRequested() { return requested.load(); }

int WakeFd() { return wakePipe[0]; }

void ForgetEndRequest() {
  requested = 0;
  char drain[64];
  if (wakePipe[0] >= 0)
    while (::read(wakePipe[0], drain, sizeof drain) > 0) {
    }
}

void EndIfRequested() {
  if (EndRequested() != 0) Current().End(kEndedBySignalStatus);
}

}  // namespace host
