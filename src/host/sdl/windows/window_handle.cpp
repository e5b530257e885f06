/*
 * Gets the native handle through SDL's window-manager query.
 */
#include "host/sdl/windows/window_handle.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace host::sdl {

HWND WindowHandleOf(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // info.info is a union, so win is read only once subsystem says Windows.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS)
    return nullptr;
  return info.info.win.window;
}

}  // namespace host::sdl
