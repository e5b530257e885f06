#include "reader_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "import_error.h"

namespace quorvale_import {
namespace {

// The child's status when an allocation failed.
constexpr int kOutOfMemory = 4;

// Sets the soft and the hard limit alike, so an unprivileged child cannot raise it again.
void Limit(int resource, std::uint64_t value) {
  rlimit r{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  ::setrlimit(resource, &r);
}

// Set in the child once an allocation has failed: what crashes after it
// (a library that goes on with what it could not get, an unwinder short
// of room) ended because the memory ran out.
volatile sig_atomic_t allocationFailed = 0;

void AllocationFailedHandler() {
  allocationFailed = 1;
  throw std::bad_alloc();
}

// The most address space the child has held, in bytes (VmPeak), read
// with only calls safe in a signal handler; 0 when it cannot be read.
std::uint64_t PeakAddressSpace() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  ssize_t n = 0, got = 0;
  while (n < static_cast<ssize_t>(sizeof text) - 1 &&
         (got = ::read(fd, text + n, sizeof text - 1 - static_cast<std::size_t>(n))) > 0)
    n += got;
  ::close(fd);
  static const char kKey[] = "\nVmPeak:";
  const ssize_t keyLength = sizeof kKey - 1;
  for (ssize_t at = 0; at + keyLength <= n; ++at) {
    bool match = true;
    for (ssize_t k = 0; k < keyLength && match; ++k) match = text[at + k] == kKey[k];
    if (!match) continue;
    ssize_t i = at + keyLength;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::uint64_t kib = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) kib = kib * 10 + static_cast<unsigned>(text[i] - '0');
    return kib << 10;
  }
  return 0;
}

// How close to the limit a crash counts as the address space being full:
// room for a large stack frame or a buffer, less than any real model's
// next allocation.
constexpr std::uint64_t kFullWithin = 16ull << 20;
std::uint64_t addressSpaceLimit = 0;

// Whether the memory allowed ran out: an allocation failed, or the address
// space reached all but the limit at some time (an allocation made with
// malloc, which a parser's may be, fails without a word).
bool RanOut() {
  return allocationFailed ||
         (addressSpaceLimit > 0 && PeakAddressSpace() + kFullWithin >= addressSpaceLimit);
}

// A crash after an allocation failed, or with the address space all but
// full (the stack cannot grow into a full address space, and a page the
// kernel cannot give is a SIGSEGV too), is the memory running out; any
// other is the crash it is, ended by the signal as before.
void FatalSignal(int sig) {
  if (RanOut()) ::_exit(kOutOfMemory);
  ::raise(sig);  // the handler is reset: on return the signal ends the child
}

// The address space a process may use under `limit`: less where its own
// limit was lower already (ulimit -v), which a process cannot raise.
std::uint64_t AddressSpaceAllowed(std::uint64_t limit) {
  rlimit r{};
  if (::getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY &&
      static_cast<std::uint64_t>(r.rlim_cur) < limit)
    return static_cast<std::uint64_t>(r.rlim_cur);
  return limit;
}

// Room for the handler above, which runs where the stack may be what ran
// out; allocated before the limit is set.
alignas(16) char signalStack[64 << 10];

void CatchFatalSignals(std::uint64_t limit) {
  addressSpaceLimit = limit;
  stack_t altStack{};
  altStack.ss_sp = signalStack;
  altStack.ss_size = sizeof signalStack;
  if (::sigaltstack(&altStack, nullptr) != 0) return;
  struct sigaction action {};
  action.sa_handler = FatalSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  ::sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT}) ::sigaction(sig, &action, nullptr);
}

// An allocation that fails where no handler can take it (thrown through a
// destructor or a function that may not throw) ends in std::terminate;
// it is still the memory that ran out, not a crash.
[[noreturn]] void Terminated() {
  if (RanOut()) ::_exit(kOutOfMemory);
  try {
    if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    ::_exit(kOutOfMemory);
  } catch (...) {
  }
  std::abort();
}

// The child's side: limits, then the work; it never returns.
[[noreturn]] void Child(int readEnd, int writeEnd, pid_t parent, const ChildLimits& limits,
                        const std::function<int(int)>& work) {
  ::close(readEnd);
  // Ended with its parent, however the parent ends: a reader left behind
  // would go on using the machine for a world nobody waits for.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kWorkFailed);
  // What a library prints of its own reaches neither the user's terminal
  // nor, on standard output, the importer's one line: the reader answers
  // through the pipe only.
  if (int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO) ::close(null);
  }
  std::set_terminate(Terminated);
  std::set_new_handler(AllocationFailedHandler);
  // A sanitizer's own handlers report its crashes; where it runs, the
  // address space is not bounded either.
  if (kAddressSpaceBounded) {
    Limit(RLIMIT_AS, limits.addressSpaceBytes);
    CatchFatalSignals(AddressSpaceAllowed(limits.addressSpaceBytes));
  }
  Limit(RLIMIT_STACK, limits.stackBytes);
  // The soft limit sends SIGXCPU; the hard one, a second later, SIGKILL.
  rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 1};
  ::setrlimit(RLIMIT_CPU, &cpu);
  Limit(RLIMIT_NOFILE, limits.openFiles);
  Limit(RLIMIT_FSIZE, 0);  // the reader writes no file
  Limit(RLIMIT_CORE, 0);   // nor a core dump of a hostile model's crash
  int status = kWorkFailed;
  try {
    status = work(writeEnd) == 0 ? 0 : RanOut() ? kOutOfMemory : kWorkFailed;
  } catch (const std::bad_alloc&) {
    status = kOutOfMemory;
  } catch (...) {
    status = kWorkFailed;
  }
  ::_exit(status);
}

double Now() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

std::string Size(std::uint64_t bytes) {
  return bytes >= (1ull << 30) && bytes % (1ull << 30) == 0 ? std::to_string(bytes >> 30) + " GiB"
         : bytes >= (1ull << 20)                            ? std::to_string(bytes >> 20) + " MiB"
                                                            : std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

bool MemoryRanOutInChild() { return RanOut(); }

std::string RunInChild(const std::string& name, const ChildLimits& limits, std::uint64_t maxReply,
                       const std::function<int(int)>& work) {
  const std::string failed = Shown(name) + ": could not be read: ";
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    throw ImportError(failed + "cannot make a pipe: " + std::strerror(errno));
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    int error = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    throw ImportError(failed + "cannot start the reader: " + std::strerror(error));
  }
  if (pid == 0) Child(pipeFds[0], pipeFds[1], parent, limits, work);
  ::close(pipeFds[1]);

  std::string reply;
  bool tooLong = false, stalled = false;
  const double deadline = Now() + limits.wallSeconds;
  char buffer[1 << 16];
  for (;;) {
    double left = deadline - Now();
    if (left <= 0) {
      stalled = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (reply.size() + static_cast<std::size_t>(n) > maxReply) {
      tooLong = true;
      break;
    }
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  if (stalled || tooLong) ::kill(pid, SIGKILL);
  int status = 0;
  rusage used{};
  while (::wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {
  }

  if (stalled)
    throw ImportError(failed + "the reader took longer than " +
                      std::to_string(limits.wallSeconds) + " s");
  if (tooLong) throw ImportError(failed + "the reader gave more than a model can hold");
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    // The hard processor-time limit kills too; any other SIGKILL came from
    // outside, most often the kernel short of memory.
    const double cpuUsed = used.ru_utime.tv_sec + used.ru_stime.tv_sec +
                           (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    if (sig == SIGXCPU || (sig == SIGKILL && cpuUsed >= limits.cpuSeconds))
      throw ImportError(failed + "the reader took longer than " +
                        std::to_string(limits.cpuSeconds) + " s of processor time");
    if (sig == SIGKILL)
      throw ImportError(failed + "the reader was killed from outside (SIGKILL), "
                                 "as the system does when memory runs short");
    // A stack overflow is a SIGSEGV too: deep nesting is the common cause.
    const char* abbrev = ::sigabbrev_np(sig);
    throw ImportError(failed + "the reader crashed (" +
                      (abbrev ? "SIG" + std::string(abbrev) : "signal " + std::to_string(sig)) +
                      "), as on a damaged file or one nested too deep");
  }
  const int code = WEXITSTATUS(status);
  if (code == kOutOfMemory)
    throw ImportError(failed + "the reader ran out of the memory allowed (" +
                      Size(AddressSpaceAllowed(limits.addressSpaceBytes)) + ")");
  if (code == kWorkFailed) throw ImportError(failed + "the reader failed");
  if (code != 0)
    throw ImportError(failed + "the reader crashed (status " + std::to_string(code) +
                      "), as on a damaged file or one nested too deep");
  return reply;
}

}  // namespace quorvale_import
