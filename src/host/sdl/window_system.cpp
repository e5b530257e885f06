// The window systems, one for each SDL video driver, and the defaults they
// share.
#include "host/sdl/window_system.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/posix/memory_guard.h"
#include "host/posix/monotonic_clock.h"
#include "host/sdl/generic/window_system_generic.h"
#include "host/sdl/wayland/window_system_wayland.h"
#if QUORVALE_HAVE_X11
#include "host/sdl/x11/window_system_x11.h"
#endif
#if QUORVALE_HAVE_WEB
#include "host/sdl/web/window_system_web.h"
#endif
#if QUORVALE_HAVE_WINDOWS
#include "host/sdl/windows/window_system_windows.h"
#endif

namespace host::sdl {
namespace {

struct Driver {
  const char* name;               // as SDL names the video driver
  // The environment variable naming its display; none for a display that
  // is always there (the browser's page).
  const char* displayVariable;
  std::unique_ptr<WindowSystem> (*make)();
};

// The drivers the host tries, in this order. A new one is a window system
// in a folder of its own and a line here.
constexpr Driver kDrivers[] = {
#if QUORVALE_HAVE_WINDOWS
    // Always there; first, since wine passes DISPLAY on to its programs.
    {"windows", nullptr, MakeWindowsWindowSystem},
#endif
#if QUORVALE_HAVE_WEB
    {"emscripten", nullptr, MakeWebWindowSystem},
#endif
#if QUORVALE_HAVE_X11
    {"x11", "DISPLAY", MakeX11WindowSystem},
#else
    {"x11", "DISPLAY", MakeGenericWindowSystem},
#endif
    {"wayland", "WAYLAND_DISPLAY", MakeWaylandWindowSystem},
};

bool Named(const char* variable) {
  if (variable == nullptr) return true;
  const char* v = std::getenv(variable);
  return v != nullptr && *v != '\0';
}

}  // namespace

std::string DriverOrder() {
  std::string order;
  for (const Driver& d : kDrivers) {
    if (!Named(d.displayVariable)) continue;
    if (!order.empty()) order += ',';
    order += d.name;
  }
  return order;
}

std::unique_ptr<WindowSystem> WindowSystemFor(const char* driver) {
  for (const Driver& d : kDrivers)
    if (driver != nullptr ? std::strcmp(driver, d.name) == 0 : Named(d.displayVariable))
      return d.make();
  return MakeGenericWindowSystem();
}

void WindowSystem::PlaceFullscreen(SDL_Window* window, const SDL_Rect& screen, int width,
                                   int height) {
  // On a bare X server the fullscreen request alone leaves the window at
  // its old size, so it is also made borderless and placed over the screen.
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, screen.x, screen.y);
  SDL_SetWindowSize(window, width, height);
}

void WindowSystem::SetFullscreen(SDL_Window* window, Uint32 flags) {
  SDL_SetWindowFullscreen(window, flags);
}

void WindowSystem::DestroyWindow(SDL_Window* window) { SDL_DestroyWindow(window); }

void WindowSystem::Settle(bool) {}

FrameExtents WindowSystem::FrameExtentsOf(SDL_Window* window) {
  FrameExtents f;
  if (window == nullptr) return f;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
    f = {left, right, top, bottom};
  return f;
}

std::unique_ptr<BoxGuard> WindowSystem::WatchBox(const std::string&) { return nullptr; }

int WindowSystem::RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool WindowSystem::ModesChanged(const SDL_Event& event) {
  return event.type == SDL_DISPLAYEVENT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
}

std::optional<bool> WindowSystem::KeyHeld(SDL_Window*, SDL_Keycode) { return std::nullopt; }

std::optional<bool> WindowSystem::KeyHeldOnArrival(SDL_Window* window, SDL_Keycode key) {
  return KeyHeld(window, key);
}

int WindowSystem::ShowBox(const SDL_MessageBoxData& data, int* pressed) {
  const auto watch = WatchBox(data.title);
  return SDL_ShowMessageBox(&data, pressed);
}

bool WindowSystem::ContextCurrent(SDL_Window*, SDL_GLContext) { return true; }

void WindowSystem::ContextGoing(SDL_Window*, SDL_GLContext) {}

PaceClock& WindowSystem::Clock() {
  if (!clock_) clock_ = std::make_unique<MonotonicClock>();
  return *clock_;
}

void WindowSystem::EndProcess(int status) {
  std::fflush(nullptr);
  // A driver that faulted may hold its own locks: SDL's teardown would
  // wait on them for ever.
  if (!CallFaulted()) SDL_Quit();
  _exit(status);
}

}  // namespace host::sdl
