// The processes forked to show a message box go with the program: a signal
// that asks it to end kills those running (SDL waits for its box child and
// hears no signal), and one forked after the request ends at once. The box
// children here are real forks standing for SDL's: one that never draws
// and never ends, waited for as SDL waits for it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "host/posix/end_signals.h"

namespace {

class BoxChildrenTest : public ::testing::Test {
 protected:
  void SetUp() override { host::CatchEndSignals(); }
  void TearDown() override {
    host::ForgetEndRequest();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
  }
};

// How SDL waits for the child that shows its box.
int WaitAsSdlDoes(pid_t child) {
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(child, &status, 0);
  } while (got == -1 && errno == EINTR);
  return got == child ? status : -1;
}

TEST_F(BoxChildrenTest, ASignalKillsABoxChildThatNeverEnds) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    int status = -1;
    {
      const host::BoxChildren children;
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
        for (;;) ::pause();  // a box that never draws and is never answered
      }
      std::atomic<bool> waited{false}, rescued{false};
      std::thread asker([&] {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::read(ready[0], &byte, 1);
        ::kill(::getpid(), sig);
        // Should the box child outlive the signal, the test ends it, so
        // that a fault is a failure and not a test that never ends.
        for (int i = 0; i < 400 && !waited; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!waited) {
          rescued = true;
          ::kill(child, SIGKILL);
        }
      });
      status = WaitAsSdlDoes(child);
      waited = true;
      asker.join();
      EXPECT_FALSE(rescued) << "signal " << sig << ": the box child outlived it";
    }
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "signal " << sig << ": the box child ended with status " << status;
    EXPECT_EQ(host::EndRequested(), sig);
    host::ForgetEndRequest();
  }
}

TEST_F(BoxChildrenTest, ABoxChildForkedAfterTheRequestEndsAtOnce) {
  ASSERT_EQ(::raise(SIGTERM), 0);
  const host::BoxChildren children;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);  // would show a box
  const int status = WaitAsSdlDoes(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

TEST_F(BoxChildrenTest, OtherChildrenAreLeftAlone) {
  // Forked with no box up: a request pending changes nothing for it.
  ASSERT_EQ(::raise(SIGTERM), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(7);
  const int status = WaitAsSdlDoes(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
  host::ForgetEndRequest();

  // Forked while a box is up, but no signal comes: it ends as it will.
  const host::BoxChildren children;
  const pid_t boxChild = ::fork();
  ASSERT_GE(boxChild, 0);
  if (boxChild == 0) ::_exit(0);
  const int boxStatus = WaitAsSdlDoes(boxChild);
  EXPECT_TRUE(WIFEXITED(boxStatus) && WEXITSTATUS(boxStatus) == 0) << boxStatus;
}

}  // namespace
