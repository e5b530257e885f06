/*
 * Gives a newly shown box the keyboard focus by polling the root window's children from a thread,
 * over a connection of its own. The constructor lists the windows already there and installs the
 * error handler before the thread starts, so both are in place for its first request. The thread
 * closes the connection on either way out. The destructor sets done_, joins, and only then
 * restores the previous handler.
 */
#include "host/sdl/box_focus.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Xlib keeps one error handler per process, so errors from every connection arrive here and the
// display tells them apart.
int IgnoreHelperErrors(Display* d, XErrorEvent* e) {
  if (d == helperDisplay.load()) return 0;
  return previousHandler != nullptr ? previousHandler(d, e) : 0;
}

bool HasWindowManager(Display* d) {
  // True looks the atom up without creating it: None means no client has ever named it.
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, with a count of 0, so the count decides.
  const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

std::vector<Window> TopLevel(Display* d) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  std::vector<Window> out;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) != 0 && children) {
    out.assign(children, children + n);
    XFree(children);
  }
  return out;
}

bool IsTitled(Display* d, Window w, const std::string& title) {
  Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool same = false;
  // The length is in 32-bit units: 1024 reads at most 4096 bytes, so a longer title never matches.
  if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 8)
    same = title.size() == count && std::memcmp(data, title.data(), count) == 0;
  if (data != nullptr) XFree(data);
  return same;
}
#endif

}  // namespace

BoxFocus::BoxFocus(const std::string& title) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  // A null driver means SDL's video is not started; only a driver known to be another one rules
  // X11 out.
  if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
  if (std::getenv("DISPLAY") == nullptr) return;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  if (HasWindowManager(d)) {
    XCloseDisplay(d);
    return;
  }
  // Must be taken before the box is shown: a window listed here is passed over even if its title
  // matches.
  std::vector<Window> before = TopLevel(d);
  helperDisplay = d;
  previousHandler = XSetErrorHandler(IgnoreHelperErrors);
  installed_ = true;
  helper_ = std::thread([this, d, title, before = std::move(before)] {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::seconds(5);
    while (!done_ && clock::now() < until) {
      for (Window w : TopLevel(d)) {
        if (std::find(before.begin(), before.end(), w) != before.end()) continue;
        XWindowAttributes a;
        // Focusing a window that is not viewable is an X error, so an unmapped one is left for a
        // later round.
        if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable) continue;
        if (!IsTitled(d, w, title)) continue;
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
        XCloseDisplay(d);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(d);
  });
#else
  (void)title;
#endif
}

BoxFocus::~BoxFocus() {
  // The thread sees this at its next round, so the join waits for about one 10 ms sleep at most,
  // besides its X requests.
  done_ = true;
  if (helper_.joinable()) helper_.join();
#if defined(SDL_VIDEO_DRIVER_X11)
  if (installed_) {
    XSetErrorHandler(previousHandler);
    helperDisplay = nullptr;
  }
#endif
}

}  // namespace host::sdl
