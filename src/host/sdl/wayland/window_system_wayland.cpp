#include "host/sdl/wayland/window_system_wayland.h"

#include <SDL2/SDL.h>

#include <vector>

namespace host::sdl {
namespace {

// The longest a closed window is kept for the keyboard to leave it: far
// past the moment any compositor maps the window that follows.
constexpr Uint32 kKeepMs = 2000;

class WaylandWindowSystem : public WindowSystem {
 public:
  // A Wayland client is never told the size of the frame the compositor
  // (or a decoration library) draws around it, so the zero point falls at
  // the centre of the client area.
  FrameExtents FrameExtentsOf(SDL_Window*) override { return {}; }

  // SDL 2.26 repeats a held key itself and stops only when the key's
  // release or the keyboard's leaving reaches it. A window destroyed while
  // it has the keyboard loses both: the compositor says the keyboard left
  // a surface that no longer exists, which SDL ignores, and the release
  // goes to no surface at all. SDL then repeats the key into whatever
  // window comes next, for ever (with F1, a new window every few hundred
  // milliseconds). So the window that has the keyboard is hidden and kept:
  // its surface is still there when the compositor moves the keyboard to
  // the next window or the release comes, and SDL ends the repeat.
  void DestroyWindow(SDL_Window* window) override {
    if (window == nullptr) return;
    if (SDL_GetKeyboardFocus() != window) {
      SDL_DestroyWindow(window);
      return;
    }
    SDL_HideWindow(window);
    kept_.push_back({window, SDL_GetTicks()});
  }

  void Settle(bool all) override {
    const Uint32 now = SDL_GetTicks();
    std::erase_if(kept_, [&](const Kept& k) {
      if (!all && SDL_GetKeyboardFocus() == k.window && now - k.since < kKeepMs) return false;
      SDL_DestroyWindow(k.window);
      return true;
    });
  }

 private:
  struct Kept {
    SDL_Window* window;
    Uint32 since;
  };
  std::vector<Kept> kept_;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem() {
  return std::make_unique<WaylandWindowSystem>();
}

}  // namespace host::sdl
