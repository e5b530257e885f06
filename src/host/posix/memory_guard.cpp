#include "host/posix/memory_guard.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "host/host.h"

namespace host {
namespace {

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction replaced[std::size(kFaults)];

thread_local sigjmp_buf escape;
thread_local volatile sig_atomic_t inCall = 0;
// The run-time error line, made before the call: an abort is met where
// nothing may be allocated.
thread_local char abortLine[256];
std::atomic<bool> faulted{false};

void OnFault(int signal) {
  if (inCall != 0) {
    if (signal == SIGABRT) {
      // glibc aborts on a corrupt heap with the heap's lock held, so that
      // no way back into the program is safe: the error is said here and
      // the process ends at once.
      const ssize_t written = ::write(STDERR_FILENO, abortLine, std::strlen(abortLine));
      (void)written;
      ::_exit(1);
    }
    inCall = 0;
    faulted = true;
    siglongjmp(escape, signal);
  }
  // Not in a guarded call: the fault stands, handled as it would have been.
  for (std::size_t i = 0; i < std::size(kFaults); ++i)
    if (kFaults[i] == signal) ::sigaction(signal, &replaced[i], nullptr);
  ::raise(signal);
}

// Once for the process, on the first guarded call under a limit: calls on
// several threads may then overlap without undoing each other's handler.
void TakeFaults() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction handler{};
    handler.sa_handler = OnFault;
    handler.sa_flags = SA_NODEFER;
    ::sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < std::size(kFaults); ++i)
      ::sigaction(kFaults[i], &handler, &replaced[i]);
  });
}

// The tighter of the limits a failed allocation would meet, or 0.
std::uint64_t MemoryLimit() {
  std::uint64_t least = 0;
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    if (least == 0 || limit.rlim_cur < least) least = limit.rlim_cur;
  }
  return least;
}

// Room held back during the call, given up should it fault: what the fault
// left spent is lost to the process, and saying so needs some memory.
constexpr std::size_t kReserveBytes = 32u << 20;

class Reserve {
 public:
  Reserve()
      : at_(::mmap(nullptr, kReserveBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~Reserve() {
    if (at_ != MAP_FAILED) ::munmap(at_, kReserveBytes);
  }
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;

 private:
  void* at_;
};

// The call with the way out in place. The signal mask is kept with the
// place, so that the fault's signal is not left blocked after the escape.
bool Faults(void (*call)(void*), void* arg) {
  if (sigsetjmp(escape, 1) != 0) return true;
  inCall = 1;
  call(arg);
  inCall = 0;
  return false;
}

}  // namespace

bool CallWithinMemory(const char* what, void (*call)(void*), void* arg, std::string* why) {
  const std::uint64_t limit = MemoryLimit();
  if (limit == 0) {
    call(arg);
    return true;
  }
  const std::string said = std::string(what) + " failed within the memory allowed (a limit of " +
                           std::to_string(limit >> 20) + " MiB, as ulimit -v sets)";
  std::snprintf(abortLine, sizeof abortLine, "%s: Run-time error '7': Out of memory %s\n",
                ProductName(), said.c_str());
  TakeFaults();
  bool fault = false;
  {
    const Reserve reserve;
    fault = Faults(call, arg);
  }
  if (!fault) return true;
  if (why != nullptr) *why = said;
  return false;
}

bool CallFaulted() { return faulted; }

}  // namespace host
