// What differs between SDL's video drivers, behind one seam: each driver
// the host can run on has a window system of its own (x11/, generic/, and
// siblings beside them), chosen at run time from the driver SDL started.
// Everything else in the SDL host is the same on every driver.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_messagebox.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <optional>
#include <string>

#include "host/swap_pacing.h"

namespace host::sdl {

// The window manager's frame around a window.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Held while SDL shows a message box; whatever the window system does
// beside the box, from the box's appearing until it is gone.
class BoxGuard {
 public:
  virtual ~BoxGuard() = default;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Readies `window` for its fullscreen request over `screen`, at
  // `width` x `height`. By default it is made borderless and placed over
  // the screen, which a bare X server needs and no driver minds.
  virtual void PlaceFullscreen(SDL_Window* window, const SDL_Rect& screen, int width, int height);

  // Makes `window` fullscreen, `flags` as SDL_SetWindowFullscreen takes
  // them; by default SDL does.
  virtual void SetFullscreen(SDL_Window* window, Uint32 flags);

  // Called before `window` is destroyed; by default nothing.
  virtual void WindowGoing(SDL_Window*) {}

  // Destroys `window`; by default at once. A window system may keep it,
  // hidden, until Settle() finds it can go.
  virtual void DestroyWindow(SDL_Window* window);

  // Called after each pump of SDL's events, and with `all` before SDL's
  // video ends: destroys the windows kept that can go (with `all`, every
  // one). By default there are none.
  virtual void Settle(bool all);

  // The frame around `window` as it stands now; by default what SDL knows.
  virtual FrameExtents FrameExtentsOf(SDL_Window* window);

  // What watches a message box titled `title` while it is up; by default
  // nothing does.
  virtual std::unique_ptr<BoxGuard> WatchBox(const std::string& title);

  // Shows the message box `data` and puts the id of the button pressed in
  // `pressed` (-1 for none); non-zero when no box could be shown. By
  // default SDL's box, watched by WatchBox while it is up.
  virtual int ShowBox(const SDL_MessageBoxData& data, int* pressed);

  // Sets what a GL window's context needs beyond its pixel format; called
  // as each native window is made. By default nothing.
  virtual void SetContextAttributes() {}

  // The clock the swaps are paced on; by default the system's monotonic one.
  virtual PaceClock& Clock();

  // Whether GL windows on the display of `window` (a GL window just made)
  // may draw through EGL: where the display offers GL only that way, the
  // host gives EGL up, and the window fails as it would without. By
  // default true.
  virtual bool EglWindowsAllowed(SDL_Window*) { return true; }

  // Called once `gl` has been made current on `window`; false when the
  // context cannot serve the program after all. By default true.
  virtual bool ContextCurrent(SDL_Window* window, SDL_GLContext gl);

  // Called before `gl` is deleted, with the window it was made for (which
  // may be gone already: null). By default nothing.
  virtual void ContextGoing(SDL_Window* window, SDL_GLContext gl);

  // Called before and after every buffer swap (after it, before the
  // pacing); by default nothing.
  virtual void BeforeSwap() {}
  virtual void AfterSwap() {}

  // Ends the process with `status`, the display mode already restored.
  [[noreturn]] virtual void EndProcess(int status);

  // The refresh rate, in hertz, of the display `window` is on as it is
  // now; 0 when it is not known. By default what SDL reports, which on some
  // drivers is what it found at start-up.
  virtual int RefreshRate(SDL_Window* window);

  // Whether `event` says that a display's mode may have changed (or that a
  // window moved to another display): the refresh rates are then read
  // again. By default SDL's display events.
  virtual bool ModesChanged(const SDL_Event& event);

  // Whether `key` is down on the keyboard now, as the display server that
  // shows `window` has it: SDL tells only of the keys it has seen go down
  // in one of its windows. By default nullopt: not known.
  virtual std::optional<bool> KeyHeld(SDL_Window* window, SDL_Keycode key);

  // Whether `key` was down when the keyboard last came to `window`; by
  // default whether it is down now.
  virtual std::optional<bool> KeyHeldOnArrival(SDL_Window* window, SDL_Keycode key);

  // Whether a closed window is kept while it has the keyboard (see
  // DestroyWindow), so that the keys SDL reports for it are the user's,
  // meant for the form that replaced it, and none of SDL's repeats strays
  // into another window. By default not: keys reported for a window that
  // is gone are SDL's own letting go, and a key's repeat may stray into the
  // next window.
  virtual bool KeepsClosedWindows() const { return false; }

  // What every GL window is made with beyond SDL_WINDOW_OPENGL; by default
  // nothing.
  virtual Uint32 WindowFlags() const { return 0; }

  // The display's pixels to a unit of SDL's window sizes and places; by
  // default 1. Modes and the screen's size are told in pixels.
  virtual double PixelsPerUnit() { return 1.0; }

 private:
  std::unique_ptr<PaceClock> clock_;
};

// The SDL video drivers a real display may be reached by, as SDL's
// SDL_HINT_VIDEODRIVER list: each whose display the environment names, in
// the order they are tried. Empty when no display is named.
std::string DriverOrder();

using WindowSystemMaker = std::unique_ptr<WindowSystem> (*)(const char* driver);

// The window system of the SDL video driver `driver`. With none (SDL's
// video not started), that of the first driver DriverOrder names, which is
// the one SDL's message boxes reach on their own.
std::unique_ptr<WindowSystem> WindowSystemFor(const char* driver);

}  // namespace host::sdl
