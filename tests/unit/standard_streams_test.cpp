// Descriptors 0, 1 and 2 closed at start are opened on /dev/null, so that
// no file the program opens afterwards takes their numbers; those that were
// open are left as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "host/posix/standard_streams.h"

namespace {

bool IsDevNull(int fd) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat("/dev/null", &b) == 0 && S_ISCHR(a.st_mode) &&
         a.st_rdev == b.st_rdev;
}

// In a child: closes `closed`, opens the streams, then checks. The exit
// status says what failed (0: nothing).
int InAChild(const std::vector<int>& closed, int keptMarker) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int fd : closed) ::close(fd);
    host::OpenStandardStreams();
    for (int fd : closed)
      if (!IsDevNull(fd)) ::_exit(10 + fd);
    for (int fd : closed)
      if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != (fd == 0 ? O_RDONLY : O_WRONLY)) ::_exit(20 + fd);
    // Those that were open still are, and are what they were.
    for (int fd : {0, 1, 2}) {
      bool wasClosed = false;
      for (int c : closed) wasClosed = wasClosed || c == fd;
      if (!wasClosed && ::fcntl(fd, F_GETFD) == -1) ::_exit(30 + fd);
    }
    if (keptMarker >= 0 && ::fcntl(keptMarker, F_GETFD) == -1) ::_exit(40);
    // The next file opened takes a number of its own.
    const int next = ::open("/dev/null", O_RDONLY);
    if (next <= 2) ::_exit(50);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAndTheRestLeftAlone) {
  const std::vector<std::vector<int>> cases = {
      {0, 1, 2}, {1, 2}, {2}, {0}, {0, 2}, {},
  };
  const int marker = ::open("/dev/null", O_RDONLY);
  ASSERT_GT(marker, 2);
  for (const auto& closed : cases) {
    std::string what;
    for (int fd : closed) what += std::to_string(fd) + " ";
    EXPECT_EQ(InAChild(closed, marker), 0)
        << "closed: " << what << "(1x: not /dev/null, 2x: wrong access, 3x: an open one closed, "
        << "40: another descriptor lost, 50: a new file took 0-2)";
  }
  ::close(marker);
}

}  // namespace
