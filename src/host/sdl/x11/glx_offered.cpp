/*
 * Asks the window's X server for the GLX extension by name; a null window, a failed SDL query,
 * another subsystem or a build without X11 gives true.
 */
#include "host/sdl/x11/glx_offered.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace host::sdl {

bool X11OffersGlx(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before it fills `info`.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return true;  // not an X window: nothing to say
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(info.info.x11.display, "GLX", &opcode, &event, &error) == True;
#else
  (void)window;
  return true;
#endif
}

}  // namespace host::sdl
