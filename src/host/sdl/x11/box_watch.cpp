#include "host/sdl/x11/box_watch.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/posix/end_signals.h"
#include "host/sdl/x11/x11_property.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace host::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The helper's own requests may name windows that other clients destroy
// while it looks; those errors are expected and must not end the program,
// everyone else's go to the handler that was there before.
std::atomic<Display*> helperDisplay{nullptr};
XErrorHandler previousHandler = nullptr;

// Held by the helper while it works, and taken from it while the process
// forks. SDL shows its box from a forked child; a child forked while the
// helper was inside the allocator or Xlib would find their locks taken by
// a thread it does not have, and wait for ever (under the sanitizers'
// allocator, which does not prepare for a fork, it did).
std::mutex working;

void HoldWorkForFork() {
  static const bool registered = ::pthread_atfork([] { working.lock(); },
                                                  [] { working.unlock(); },
                                                  [] { working.unlock(); }) == 0;
  (void)registered;
}

int IgnoreHelperErrors(Display* d, XErrorEvent* e) {
  if (d == helperDisplay.load()) return 0;
  return previousHandler != nullptr ? previousHandler(d, e) : 0;
}

bool HasWindowManager(Display* d) {
  const auto check =
      LongsProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  return check && check->size() == 1;
}

// The top-level windows and, under a window manager's frames, the clients
// in them (a frame holds its client one or two levels down).
void Collect(Display* d, Window w, int depth, std::vector<Window>& out) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n) == 0 || children == nullptr) return;
  std::vector<Window> level(children, children + n);
  XFree(children);
  for (Window c : level) {
    out.push_back(c);
    if (depth > 1) Collect(d, c, depth - 1, out);
  }
}

std::vector<Window> AllWindows(Display* d) {
  std::vector<Window> out;
  Collect(d, DefaultRootWindow(d), 3, out);
  std::sort(out.begin(), out.end());
  return out;
}

bool IsTitled(Display* d, Window w, const std::string& title) {
  return Utf8Property(d, w, "_NET_WM_NAME", 1024) == title;
}

// The box: a viewable window with the title that was not there before.
Window FindBox(Display* d, const std::string& title, const std::vector<Window>& before) {
  for (Window w : AllWindows(d)) {
    if (std::binary_search(before.begin(), before.end(), w)) continue;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable) continue;
    if (IsTitled(d, w, title)) return w;
  }
  return 0;
}

// What a window manager's close button sends; SDL's box closes on it as on
// Escape.
void AskToClose(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}
#endif

}  // namespace

BoxWatch::BoxWatch(const std::string& title) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
  if (std::getenv("DISPLAY") == nullptr) return;
  if (::pipe2(stop_, O_CLOEXEC) != 0) return;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  const bool focusIt = !HasWindowManager(d);
  std::vector<Window> before = AllWindows(d);
  helperDisplay = d;
  previousHandler = XSetErrorHandler(IgnoreHelperErrors);
  installed_ = true;
  HoldWorkForFork();
  const bool started = helper_.Start([this, d, title, focusIt, before = std::move(before)] {
    using clock = std::chrono::steady_clock;
    started_ = true;
    started_.notify_one();
    // A box is mapped within moments of being asked for; a focus given
    // much later would take it from wherever the user has gone since.
    const auto focusUntil = clock::now() + std::chrono::seconds(5);
    bool focused = !focusIt;
    while (!done_) {
      const bool ending = EndRequested() != 0;
      const bool focusing = !focused && clock::now() < focusUntil;
      if (ending || focusing) {
        const std::lock_guard<std::mutex> hold(working);
        // A box child forked just as the signal came, after the handler
        // looked: ended here.
        if (ending) EndBoxChildren();
        if (Window box = FindBox(d, title, before); box != 0) {
          if (ending) {
            AskToClose(d, box);
          } else {
            XSetInputFocus(d, box, RevertToPointerRoot, CurrentTime);
            XSync(d, False);
            focused = true;
          }
        }
      }
      // Asleep until the box closes or a signal comes; while looking for
      // the box, a glance every few milliseconds (the box may not be mapped
      // yet, or not yet listening).
      pollfd wake[2] = {{stop_[0], POLLIN, 0}, {ending ? -1 : WakeFd(), POLLIN, 0}};
      const int timeout = ending ? 50 : (!focused && clock::now() < focusUntil) ? 10 : -1;
      ::poll(wake, 2, timeout);
    }
    const std::lock_guard<std::mutex> hold(working);
    XCloseDisplay(d);
  });
  if (!started) {
    // The box still shows; it only goes without the watch's help.
    XSetErrorHandler(previousHandler);
    helperDisplay = nullptr;
    installed_ = false;
    XCloseDisplay(d);
    return;
  }
  // Under way before SDL can fork: a thread's start allocates too.
  started_.wait(false);
#else
  (void)title;
#endif
}

BoxWatch::~BoxWatch() {
  done_ = true;
  if (stop_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &byte, 1);
  }
  helper_.Join();
  for (int fd : stop_)
    if (fd >= 0) ::close(fd);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (installed_) {
    XSetErrorHandler(previousHandler);
    helperDisplay = nullptr;
  }
#endif
}

}  // namespace host::sdl
