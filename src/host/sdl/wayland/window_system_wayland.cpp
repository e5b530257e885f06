#include "host/sdl/wayland/window_system_wayland.h"

#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <vector>

#include "host/sdl/display_modes.h"
#include "host/sdl/wayland/compositor_link.h"
#include "host/sdl/wayland/keyboard_watch.h"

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

  // The compositor hands the keyboard on only once the next window is
  // mapped: until then the keys go to the kept one.
  bool KeepsClosedWindows() const override { return true; }

  void Settle(bool all) override {
    if (!all && link_.Gone()) EndWithoutCompositor();
    const Uint32 now = SDL_GetTicks();
    std::erase_if(kept_, [&](const Kept& k) {
      if (!all && SDL_GetKeyboardFocus() == k.window && now - k.since < kKeepMs) return false;
      SDL_DestroyWindow(k.window);
      return true;
    });
    if (all) {
      // Its objects live on SDL's connection, which SDL's video closes.
      keyboard_.reset();
      return;
    }
    RepeatHeldKeys(now);
  }

  // SDL waits before each swap, up to ten refreshes, for the compositor to
  // say the last frame was shown; but a window's first frame is what maps
  // it, so before it nothing is shown and the wait runs its whole length,
  // on every new window (each F1). The first swap of each window goes
  // without it.
  void BeforeSwap() override {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    unpaced_ = window != nullptr && swapped_.insert(SDL_GetWindowID(window)).second;
    if (!unpaced_) return;
    interval_ = SDL_GL_GetSwapInterval();
    if (interval_ == 0 || SDL_GL_SetSwapInterval(0) != 0) unpaced_ = false;
  }

  void AfterSwap() override {
    if (unpaced_) SDL_GL_SetSwapInterval(interval_);
    unpaced_ = false;
    if (link_.Gone()) EndWithoutCompositor();
  }

  void WindowGoing(SDL_Window* window) override { swapped_.erase(SDL_GetWindowID(window)); }

  bool ContextCurrent(SDL_Window* window, SDL_GLContext) override {
    // Made with the first window, before any window of ours can have the
    // keyboard, so that no arrival goes unheard.
    if (!keyboard_) keyboard_ = KeyboardWatch::On(window);
    return true;
  }

  std::optional<bool> KeyHeld(SDL_Window*, SDL_Keycode key) override {
    if (!keyboard_) return std::nullopt;
    return keyboard_->Held(key);
  }

  std::optional<bool> KeyHeldOnArrival(SDL_Window*, SDL_Keycode key) override {
    if (!keyboard_) return std::nullopt;
    return keyboard_->HeldOnArrival(key);
  }

  // Drawn at the output's own pixels where it is scaled; SDL reports the
  // drawable's size apart from the window's.
  Uint32 WindowFlags() const override { return SDL_WINDOW_ALLOW_HIGHDPI; }

  // SDL gives a scaled output's desktop, and the places and sizes of its
  // windows, in the compositor's logical units, and lists the output's own
  // size as its largest mode.
  double PixelsPerUnit() override {
    SDL_DisplayMode desktop{};
    const auto modes = ListedModes();
    if (modes.empty() || SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0) return 1.0;
    const double scale = static_cast<double>(modes.front().w) / desktop.w;
    return scale > 1.0 ? scale : 1.0;
  }

  // A fullscreen window is placed and sized by the compositor.
  void PlaceFullscreen(SDL_Window*, const SDL_Rect&, int, int) override {}

  // Without a window of its own, SDL shows a box on the first driver that
  // can show one, in its order, not on the one it runs on: with DISPLAY
  // set too, an X11 box. A hidden window of this driver, as the box's
  // parent, takes SDL to this driver's box.
  int ShowBox(const SDL_MessageBoxData& data, int* pressed) override {
    SDL_MessageBoxData mine = data;
    SDL_Window* standIn = nullptr;
    if (mine.window == nullptr) {
      standIn = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
      mine.window = standIn;
    }
    const int shown = WindowSystem::ShowBox(mine, pressed);
    if (standIn != nullptr) SDL_DestroyWindow(standIn);
    // A box goes with its compositor, and SDL reports that as no answer.
    if (link_.Gone()) EndWithoutCompositor();
    return shown;
  }

 private:
  // A key held as the keyboard came to a window is up for SDL there, and
  // SDL does not repeat it: the compositor asks its clients to, so its
  // repeats come from here, at the compositor's delay and rate, to the
  // window with the keyboard, as they come on X11 from the server.
  void RepeatHeldKeys(Uint32 now) {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!keyboard_ || focus == nullptr) {
      repeated_.clear();
      return;
    }
    const int delay = keyboard_->RepeatDelayMs(), period = keyboard_->RepeatPeriodMs();
    if (period <= 0) return;
    const Uint8* sdlDown = SDL_GetKeyboardState(nullptr);
    std::map<SDL_Keycode, Uint32> still;
    for (const auto& held : keyboard_->Repeating()) {
      const SDL_Scancode scancode = SDL_GetScancodeFromKey(held.key);
      // SDL repeats a key it knows to be down itself.
      if (scancode == SDL_SCANCODE_UNKNOWN || sdlDown[scancode] != 0) continue;
      const auto last = repeated_.find(held.key);
      Uint32 due = held.since + static_cast<Uint32>(delay);
      if (last != repeated_.end() && last->second >= due) due = last->second + period;
      if (static_cast<Sint32>(now - due) < 0) {
        if (last != repeated_.end()) still[held.key] = last->second;
        continue;
      }
      SDL_Event e{};
      e.key.type = SDL_KEYDOWN;
      e.key.timestamp = now;
      e.key.windowID = SDL_GetWindowID(focus);
      e.key.state = SDL_PRESSED;
      e.key.repeat = 1;
      e.key.keysym.scancode = scancode;
      e.key.keysym.sym = held.key;
      e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
      SDL_PushEvent(&e);
      still[held.key] = now;
    }
    repeated_.swap(still);
  }

  struct Kept {
    SDL_Window* window;
    Uint32 since;
  };
  std::vector<Kept> kept_;
  CompositorLink link_;
  std::unique_ptr<KeyboardWatch> keyboard_;
  // The keys repeated from here, with the tick of the last repeat.
  std::map<SDL_Keycode, Uint32> repeated_;
  // The windows swapped at least once, by SDL's id; and whether the swap
  // under way goes without SDL's wait, and the interval to go back to.
  std::set<Uint32> swapped_;
  bool unpaced_ = false;
  int interval_ = 0;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem() {
  return std::make_unique<WaylandWindowSystem>();
}

}  // namespace host::sdl
