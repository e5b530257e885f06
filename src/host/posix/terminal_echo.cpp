#include "host/posix/terminal_echo.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/posix/monotonic_clock.h"

namespace host {
namespace {

// Once poll says a descriptor takes data, a write of this much does not
// wait: a pipe then has a page free, a terminal or a socket at least this.
constexpr std::size_t kPiece = 512;

long long NowMs() { return MonotonicClock().Now() / 1'000'000; }

// While alive, a write to a reader that has gone gives EPIPE instead of
// ending the program; the SIGPIPE it raised is taken back on the way out.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
  }
  ~SigpipeHeld() {
    if (!held_) return;
    if (raised_ && !wasPending_) {
      const timespec none{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  void Raised() { raised_ = true; }

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
  bool held_ = false;
  bool raised_ = false;
};

}  // namespace

bool EchoLine(int fd, std::string_view line, int patienceMs) {
  if (fd < 0) return false;
  const int savedErrno = errno;
  std::string text(line);
  text += '\n';
  SigpipeHeld held;
  const long long deadline = NowMs() + std::max(patienceMs, 0);
  std::size_t done = 0;
  while (done < text.size()) {
    const long long left = deadline - NowMs();
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max(left, 0LL)));
    if (ready < 0 && errno == EINTR && left > 0) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      // A pipe whose reader has gone shows POLLERR; the write would raise
      // SIGPIPE. Nothing more can go out either way.
      break;
    }
    const ssize_t n = ::write(fd, text.data() + done, std::min(kPiece, text.size() - done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EPIPE) {
      held.Raised();
      break;
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    } else {
      break;
    }
  }
  errno = savedErrno;
  return done == text.size();
}

bool EchoToStandardError(std::string_view line) { return EchoLine(STDERR_FILENO, line); }

}  // namespace host
