// The terminal line beside a message box is written on a best effort
// basis: whatever stands at the other end, the program neither ends nor
// waits for it.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "host/posix/terminal_echo.h"

namespace {

bool SigpipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

// SIGPIPE as a program starts with it: it ends the process.
class TerminalEcho : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = ::signal(SIGPIPE, SIG_DFL); }
  void TearDown() override { ::signal(SIGPIPE, previous_); }
  void (*previous_)(int) = SIG_DFL;
};

std::string Drain(int fd) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  return got;
}

TEST_F(TerminalEcho, AFileGetsTheWholeLineAndABreak) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string line = "Quorvale: " + std::string(5000, 'x');
  EXPECT_TRUE(host::EchoLine(fileno(f), line));
  ASSERT_EQ(::lseek(fileno(f), 0, SEEK_SET), 0);
  EXPECT_EQ(Drain(fileno(f)), line + "\n");
  std::fclose(f);
}

TEST_F(TerminalEcho, AReaderThatKeepsReadingGetsALongLineWhole) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::string got;
  std::thread reader([&] { got = Drain(p[0]); });
  const std::string line(200000, 'y');  // three pipes full
  EXPECT_TRUE(host::EchoLine(p[1], line, 10000));
  ::close(p[1]);
  reader.join();
  ::close(p[0]);
  EXPECT_EQ(got, line + "\n");
}

// The process would end at the first write to any of these if SIGPIPE were
// let through; the test going on is the proof that it was not.
TEST_F(TerminalEcho, AReaderThatHasGoneIsNoErrorAndRaisesNoSignal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  EXPECT_FALSE(host::EchoLine(p[1], "Start FullScreen?: Would You Like To Run In Fullscreen Mode?"));
  ::close(p[1]);
  EXPECT_FALSE(SigpipePending());

  int s[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  ::close(s[1]);
  EXPECT_FALSE(host::EchoLine(s[0], "Quorvale: a line"));
  ::close(s[0]);
  EXPECT_FALSE(SigpipePending());

  EXPECT_FALSE(host::EchoLine(-1, "no descriptor"));
  int closed = ::dup(0);
  ::close(closed);
  EXPECT_FALSE(host::EchoLine(closed, "a descriptor already closed"));
}

// A pipe full to the brim whose reader reads nothing: the line is dropped
// once its patience is over, and the call returns.
TEST_F(TerminalEcho, AReaderThatDoesNotReadDoesNotHoldTheProgramUp) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const int flags = ::fcntl(p[1], F_GETFL);
  ASSERT_EQ(::fcntl(p[1], F_SETFL, flags | O_NONBLOCK), 0);
  const std::string block(4096, 'z');
  while (::write(p[1], block.data(), block.size()) > 0) {
  }
  // Back to the blocking descriptor a program is usually handed.
  ASSERT_EQ(::fcntl(p[1], F_SETFL, flags), 0);
  EXPECT_FALSE(host::EchoLine(p[1], "Quorvale: a line nobody reads", 0));
  EXPECT_FALSE(host::EchoLine(p[1], "Quorvale: a line nobody reads"));
  ::close(p[0]);
  ::close(p[1]);
}

}  // namespace
