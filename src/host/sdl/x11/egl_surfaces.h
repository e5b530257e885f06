// The EGL surfaces of X11 windows. SDL 2.26's X11 driver makes one for
// every GL window it makes through EGL but never destroys it, and the
// surface keeps the window's colour and depth buffers: 1-4 MB lost on
// every fullscreen toggle. Each surface is learnt while a context is
// current on its window and destroyed as the window goes.
#pragma once

#include <SDL2/SDL_video.h>

#include <map>

namespace host::sdl {

class EglSurfaces {
 public:
  // A context has just been made current on `window`: notes its surface.
  void Current(SDL_Window* window);
  // `window` is about to be destroyed, with no context current on it:
  // destroys the surface noted for it.
  void Going(SDL_Window* window);

 private:
  struct Surface {
    void* display;
    void* surface;
  };
  std::map<SDL_Window*, Surface> surfaces_;
};

}  // namespace host::sdl
