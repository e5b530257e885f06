// Under a limit on the address space, a library call that faults for want
// of memory ends in a failure the program can name, not in a crash; with
// no limit, or on another thread, a fault stays the crash it is.
#include "host/posix/memory_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A limit the tests never reach, but a limit: the guard is then in force.
void SetFarLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) ::_exit(64);
  limit.rlim_cur = RLIM_INFINITY - 1;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(64);
}

void NoLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_max != RLIM_INFINITY) ::_exit(64);
  limit.rlim_cur = RLIM_INFINITY;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(64);
  if (::getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_max != RLIM_INFINITY) ::_exit(64);
  limit.rlim_cur = RLIM_INFINITY;
  if (::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(64);
}

class MemoryGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Each fault of memory never had, twice over (the signal must not stay
// blocked after the first), then a call that does not fault: the faults
// are failures naming what faulted and the limit, the last call runs.
TEST_F(MemoryGuardTest, AFaultUnderALimitIsAFailureThatNamesTheLimit) {
  for (const int signal : {SIGSEGV, SIGBUS}) {
    EXPECT_EXIT(
        {
          SetFarLimit();
          int failed = 0;
          for (int round = 0; round < 2; ++round) {
            std::string why;
            auto fault = [&] { ::raise(signal); };
            if (host::CallWithinMemory("the test's library", fault, &why)) failed |= 1;
            if (why.find("the test's library failed within the memory allowed") != 0 ||
                why.find("ulimit -v") == std::string::npos)
              failed |= 2;
          }
          if (!host::CallFaulted()) failed |= 4;
          bool ran = false;
          std::string why;
          auto fine = [&] { ran = true; };
          if (!host::CallWithinMemory("the test's library", fine, &why) || !ran) failed |= 8;
          std::_Exit(failed);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signal
        << " (bits: 1 a fault returned true, 2 why is wrong, 4 no fault noted, 8 a fine call"
           " failed)";
  }
}

// An abort leaves nothing that allocates safe to run: the error is said on
// standard error and the process ends with status 1.
TEST_F(MemoryGuardTest, AnAbortUnderALimitEndsWithTheErrorSaid) {
  EXPECT_EXIT(
      {
        SetFarLimit();
        auto abort = [] { std::abort(); };
        host::CallWithinMemory("finding the font", abort, nullptr);
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(1),
      "Run-time error '7': Out of memory finding the font failed within the memory allowed");
}

// Without a limit a fault is a crash, as it would be without the guard.
TEST_F(MemoryGuardTest, WithoutALimitAFaultStaysACrash) {
  EXPECT_EXIT(
      {
        NoLimit();
        auto abort = [] { std::abort(); };
        host::CallWithinMemory("the test's library", abort, nullptr);
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

// A fault on a thread that is not in a guarded call is that thread's own
// crash, even while another thread is in one.
TEST_F(MemoryGuardTest, AFaultOnAnotherThreadStaysACrash) {
  EXPECT_EXIT(
      {
        SetFarLimit();
        auto other = [] { std::thread([] { std::abort(); }).join(); };
        host::CallWithinMemory("the test's library", other, nullptr);
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
