// Helper threads start with a small stack, so that under a tight limit on
// the address space (ulimit -v) a helper still starts where a thread of
// the default size, as large as the main thread's limit, cannot; and one
// that cannot start says so instead of ending the program.
#include "host/posix/helper_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_AS_LIMITED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVALE_AS_LIMITED 0
#endif
#endif
#ifndef QUORVALE_AS_LIMITED
#define QUORVALE_AS_LIMITED 1
#endif

TEST(HelperThread, RunsItsBodyAndJoins) {
  std::atomic<int> ran{0};
  {
    host::HelperThread helper;
    ASSERT_TRUE(helper.Start([&] { ran = 1; }));
    EXPECT_TRUE(helper.Running());
  }  // joined here
  EXPECT_EQ(ran.load(), 1);
}

#if QUORVALE_AS_LIMITED
// The address space the process holds, in bytes; -1 when unknown.
long long VmSizeBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmSize:") {
      long long kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return -1;
}

// Whether a thread with a stack of `bytes` starts (and is joined).
bool ThreadOfStackStarts(std::size_t bytes) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread{};
  const bool started =
      ::pthread_create(&thread, &attributes, [](void*) -> void* { return nullptr; }, nullptr) == 0;
  ::pthread_attr_destroy(&attributes);
  if (started) ::pthread_join(thread, nullptr);
  return started;
}

// In a child whose address space may grow by a few MiB only: a thread of
// the usual default stack (8 MiB, as the main thread's usual limit makes
// it; asked for in full, so that the machine's own limit does not matter)
// cannot start, a helper can, and one asked for more than is left reports
// that it did not start without running its body.
TEST(HelperThread, StartsWhereADefaultThreadCannot) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Each check is a bit of the status: 0 when all held.
    int failed = 0;
    const long long now = VmSizeBytes();
    rlimit tight{static_cast<rlim_t>(now + (3 << 20)), static_cast<rlim_t>(now + (3 << 20))};
    if (now < 0 || ::setrlimit(RLIMIT_AS, &tight) != 0) ::_exit(64);
    if (ThreadOfStackStarts(8u << 20)) failed |= 1;  // the limit shows nothing
    std::atomic<int> ran{0};
    {
      host::HelperThread helper;
      if (!helper.Start([&] { ran = 1; })) failed |= 2;
    }
    if (ran != 1) failed |= 4;
    std::atomic<int> big{0};
    {
      host::HelperThread helper;
      if (helper.Start([&] { big = 1; }, 64u << 20)) failed |= 8;
      if (helper.Running()) failed |= 16;
    }
    if (big != 0) failed |= 32;
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  const int failed = WEXITSTATUS(status);
  ASSERT_NE(failed, 64) << "the limit could not be set";
  EXPECT_EQ(failed & 1, 0) << "a default thread started under the tight limit";
  EXPECT_EQ(failed & 2, 0) << "the helper did not start";
  EXPECT_EQ(failed & 4, 0) << "the helper's body did not run";
  EXPECT_EQ(failed & 8, 0) << "a helper of 64 MiB started under a limit of 3 MiB more";
  EXPECT_EQ(failed & 16, 0) << "a helper that did not start says it runs";
  EXPECT_EQ(failed & 32, 0) << "the body of a helper that did not start ran";
}
#endif

}  // namespace
