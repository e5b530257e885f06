// An error box shown by the SDL host on X11 once the window and its GL
// context are up (with the driver's threads running beside it), and a
// signal while it is up. SDL draws the box from a forked child: the child
// must draw it (a fork taken while another thread held a lock would leave
// it waiting for ever), the signal must end the program even when the
// child does not respond, and the status is the error's, 1.
//
// Each case runs in a process of its own, which the test watches on the
// X server the tier runs on (DISPLAY) and ends with a signal.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "gl_window.h"
#include "host/sdl/sdl_host.h"
#include "support/needs.h"
#include "support/no_events.h"

using namespace host;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Quorvale";

// In the child: the x11 driver, a window with a current GL context, then
// the box. Never returns: the box is ended by the signal.
[[noreturn]] void ShowErrorBoxOverAWindow() {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  sdl::SdlHost sdl;
  std::string why;
  if (!sdl.Start(&why)) ::_exit(90);
  host::Install(&sdl);
  testing_support::NoEvents events;
  FormId form = 0;
  const HDC dc = gl_testing::OpenGlWindow(sdl, events, form);
  if (dc == 0) ::_exit(91);
  sdl.Show(form);
  sdl.SwapBuffers(dc);
  sdl.MessageBox("Run-time error '481':\n\nInvalid picture\n\ndata/LIGHTS.BMP: a test", kTitle,
                 MB_OK | MB_ICONSTOP);
  ::_exit(93);  // the box was answered: nobody here does
}

std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// The box: a window with the title and no class, as SDL's box has.
bool BoxIsUp() {
  std::istringstream tree(Output("xwininfo -root -tree 2>/dev/null"));
  for (std::string line; std::getline(tree, line);)
    if (line.find(std::string("\"") + kTitle + "\": ()") != std::string::npos) return true;
  return false;
}

// The processes `pid` forked.
std::string ChildrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::string all, one;
  while (in >> one) all += one + " ";
  return all;
}

// Waits up to `seconds` for the child to end; its status, or -1.
int WaitUpTo(pid_t pid, int seconds) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

template <typename Probe>
bool PollFor(int seconds, Probe probe) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (probe()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return probe();
}

}  // namespace

TEST(SdlHostBox, AnErrorBoxOverAGlWindowIsDrawnAndASignalEndsItWithTheErrorsStatus) {
  const char* display = std::getenv("DISPLAY");
  QUORVALE_NEEDS(display != nullptr && *display != '\0', "no X server named (DISPLAY)");
  QUORVALE_NEEDS(!Output("command -v xwininfo").empty(), "xwininfo is not installed");
  ASSERT_FALSE(BoxIsUp()) << "a box of another run is still up";
  const struct {
    const char* what;
    int sig;
    bool stopBoxChild;  // the child that draws the box stops responding
  } cases[] = {
      {"SIGTERM, the box drawn", SIGTERM, false},
      {"SIGINT, a box child that no longer responds", SIGINT, true},
  };
  for (const auto& c : cases) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ShowErrorBoxOverAWindow();
    const bool drawn = PollFor(60, BoxIsUp);
    EXPECT_TRUE(drawn) << c.what << ": no box was drawn";
    std::string boxChildren = ChildrenOf(pid);
    if (c.stopBoxChild) {
      EXPECT_NE(boxChildren, "") << c.what << ": the box is drawn by no child";
      ::kill(static_cast<pid_t>(std::atoi(boxChildren.c_str())), SIGSTOP);
    }
    ::kill(pid, c.sig);
    int status = WaitUpTo(pid, 20);
    if (status == -1) {
      ADD_FAILURE() << c.what << ": the signal did not end the program";
      ::kill(pid, SIGKILL);
      status = WaitUpTo(pid, 20);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << c.what << ": status " << status << " (exited " << WIFEXITED(status) << ", code "
        << WEXITSTATUS(status) << ")";
    EXPECT_TRUE(PollFor(10, [] { return !BoxIsUp(); })) << c.what << ": the box is left up";
  }
}
