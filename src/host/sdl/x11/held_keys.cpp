/*
 * Turns the SDL key into a keysym by its name, then into a keycode, and looks that up in the
 * server's own keymap.
 */
#include "host/sdl/x11/held_keys.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace host::sdl {

std::optional<bool> X11KeyHeld(SDL_Window* window, SDL_Keycode key) {
  if (window == nullptr) return std::nullopt;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  Display* d = info.info.x11.display;
  const KeySym sym = XStringToKeysym(SDL_GetKeyName(key));
  if (sym == NoSymbol) return std::nullopt;
  const KeyCode code = XKeysymToKeycode(d, sym);
  if (code == 0) return std::nullopt;
  char keys[32];
  XQueryKeymap(d, keys);
  // One bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
  return (keys[code / 8] & (1 << (code % 8))) != 0;
#else
  return std::nullopt;
#endif
}

}  // namespace host::sdl
