/*
 * Answers the host's window questions on X11 by asking the X11 helpers first. Frame extents and
 * refresh rate fall back on the base class when a helper returns none, while a held key's nullopt
 * goes to the caller as it is. One EglSurfaces object is shared by the context and window-closing
 * calls.
 */
#include "host/sdl/x11/window_system_x11.h"

#include "host/sdl/x11/box_watch.h"
#include "host/sdl/x11/display_refresh.h"
#include "host/sdl/x11/egl_surfaces.h"
#include "host/sdl/x11/frame_extents.h"
#include "host/sdl/x11/glx_offered.h"
#include "host/sdl/x11/held_keys.h"

namespace host::sdl {
namespace {

// Owns the watch through the BoxGuard interface, so the watch lasts as long as the caller keeps
// the guard.
class BoxWatchGuard : public BoxGuard {
 public:
  explicit BoxWatchGuard(const std::string& title) : watch_(title) {}

 private:
  BoxWatch watch_;
};

class X11WindowSystem : public WindowSystem {
 public:
  FrameExtents FrameExtentsOf(SDL_Window* window) override {
    if (const auto f = X11FrameExtentsOf(window)) return *f;
    return WindowSystem::FrameExtentsOf(window);
  }

  std::unique_ptr<BoxGuard> WatchBox(const std::string& title) override {
    return std::make_unique<BoxWatchGuard>(title);
  }

  int RefreshRate(SDL_Window* window) override {
    if (const auto hz = X11RefreshRate(window)) return *hz;
    return WindowSystem::RefreshRate(window);
  }

  // The base class sees the event only when the X11 check returns false.
  bool ModesChanged(const SDL_Event& event) override {
    return X11ModesChanged(event) || WindowSystem::ModesChanged(event);
  }

  std::optional<bool> KeyHeld(SDL_Window* window, SDL_Keycode key) override {
    return X11KeyHeld(window, key);
  }

  bool ContextCurrent(SDL_Window* window, SDL_GLContext gl) override {
    eglSurfaces_.Current(window);
    return WindowSystem::ContextCurrent(window, gl);
  }

  void WindowGoing(SDL_Window* window) override { eglSurfaces_.Going(window); }

  bool EglWindowsAllowed(SDL_Window* window) override {
    // Asked once: the first window's answer, true or false, serves every later call on this
    // object.
    if (!glxOffered_) glxOffered_ = X11OffersGlx(window);  // the server keeps it or not
    return *glxOffered_;
  }

 private:
  EglSurfaces eglSurfaces_;
  std::optional<bool> glxOffered_;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem() { return std::make_unique<X11WindowSystem>(); }

}  // namespace host::sdl
