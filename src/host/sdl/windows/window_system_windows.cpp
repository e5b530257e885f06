/*
 * Asks Windows first for the frame and the refresh rate, and falls back on the base class's SDL
 * answer when that gives nullopt.
 */
#include "host/sdl/windows/window_system_windows.h"

#include "host/sdl/windows/display_refresh.h"
#include "host/sdl/windows/frame_bounds.h"
#include "host/sdl/windows/held_keys.h"

namespace host::sdl {
namespace {

class WindowsWindowSystem : public WindowSystem {
 public:
  FrameExtents FrameExtentsOf(SDL_Window* window) override {
    if (const auto f = WindowsFrameExtentsOf(window)) return *f;
    return WindowSystem::FrameExtentsOf(window);
  }

  int RefreshRate(SDL_Window* window) override {
    if (const auto hz = WindowsRefreshRate(window)) return *hz;
    return WindowSystem::RefreshRate(window);
  }

  // No fallback: nullopt reaches the caller as "not known". The base KeyHeldOnArrival calls this
  // too, so it reports the key as it is now.
  std::optional<bool> KeyHeld(SDL_Window*, SDL_Keycode key) override {
    return WindowsKeyHeld(key);
  }
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWindowsWindowSystem() {
  return std::make_unique<WindowsWindowSystem>();
}

}  // namespace host::sdl
