#include "host/posix/end_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host/host.h"

namespace host {
namespace {

std::atomic<int> requested{0};
int wakePipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

// While a box is up: each child forked writes its process id here, first
// thing, so that the parent can end it.
std::atomic<int> childrenRead{-1}, childrenWrite{-1};

// The process showing a box, while one is up.
std::atomic<pid_t> boxParent{0};

// While a box nothing beside it could close is up: the status a signal
// ends the program with, from the handler itself; -1 while there is none.
std::atomic<int> deafBoxStatus{-1};

// In every child forked while a box is up, before it does anything else.
void InBoxChild() {
  const int out = childrenWrite.load();
  if (out < 0) return;
#if defined(__linux__)
  // A parent killed outright (SIGKILL) cannot end its box; the box goes
  // with it all the same. A parent gone before this took hold is seen too.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != boxParent.load()) ::_exit(1);
#endif
  // The end was asked for before the fork: no box is wanted any more.
  if (requested.load() != 0) ::_exit(1);
  const pid_t self = ::getpid();
  [[maybe_unused]] ssize_t ignored = ::write(out, &self, sizeof self);
}

void OnEndSignal(int sig) {
  const int saved = errno;
  int none = 0;
  requested.compare_exchange_strong(none, sig);
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
  }
  EndBoxChildren();
  const int deaf = deafBoxStatus.load();
  if (deaf >= 0) ::_exit(deaf);
  errno = saved;
}

// Whether `count` more descriptors can be had now.
bool DescriptorsLeft(int count) {
  int taken[8];
  int n = 0;
  while (n < count && n < 8) {
    const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      // No standard error to copy: any descriptor will do.
      const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (other < 0) break;
      taken[n++] = other;
      continue;
    }
    taken[n++] = fd;
  }
  const bool enough = n >= count;
  while (n > 0) ::close(taken[--n]);
  return enough;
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

BoxChildren::BoxChildren(int endStatus) {
  static const bool registered = ::pthread_atfork(nullptr, nullptr, InBoxChild) == 0;
  boxParent = ::getpid();
  int fds[2];
  if (registered && ::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    childrenRead = fds[0];
    childrenWrite = fds[1];
  }
  // With this few descriptors left, what closes a box from beside it (a
  // connection and a pipe of its own) may not start, and SDL, short of a
  // pipe to its box's process, draws the box in this one, in a loop no
  // signal reaches. Such a box would hold the program for ever, so a
  // signal then ends the program from the handler.
  if (childrenWrite.load() < 0 || !DescriptorsLeft(kBoxDescriptors)) deafBoxStatus = endStatus;
}

BoxChildren::~BoxChildren() {
  deafBoxStatus = -1;
  // A child forked just as the signal came may have told only now.
  EndBoxChildren();
  const int in = childrenRead.exchange(-1), out = childrenWrite.exchange(-1);
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
}

void EndBoxChildren() {
  if (requested.load() == 0) return;
  const int in = childrenRead.load();
  if (in < 0) return;
  // Only a child of ours that nobody has waited for yet: the number of
  // one SDL has already waited for may belong to another process by now.
  pid_t child = 0;
  while (::read(in, &child, sizeof child) == static_cast<ssize_t>(sizeof child)) {
    siginfo_t info{};
    if (child > 0 && ::waitid(P_PID, static_cast<id_t>(child), &info,
                              WEXITED | WNOHANG | WNOWAIT) == 0)
      ::kill(child, SIGKILL);
  }
}

}  // namespace host
