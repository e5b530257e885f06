// What differs between SDL's video drivers, behind one seam: each driver
// the host can run on has a window system of its own (x11/, generic/, and
// siblings beside them), chosen at run time from the driver SDL started.
// Everything else in the SDL host is the same on every driver.
#pragma once

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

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

  // Ends the process with `status`, the display mode already restored.
  [[noreturn]] virtual void EndProcess(int status);
};

// The SDL video drivers a real display may be reached by, as SDL's
// SDL_HINT_VIDEODRIVER list: each whose display the environment names, in
// the order they are tried. Empty when no display is named.
std::string DriverOrder();

// The window system of the SDL video driver `driver`. With none (SDL's
// video not started), that of the first driver DriverOrder names, which is
// the one SDL's message boxes reach on their own.
std::unique_ptr<WindowSystem> WindowSystemFor(const char* driver);

}  // namespace host::sdl
