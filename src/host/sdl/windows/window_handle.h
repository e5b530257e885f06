// The Windows window behind an SDL window.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct SDL_Window;

namespace host::sdl {

// Null off SDL's windows driver, or for no window.
HWND WindowHandleOf(SDL_Window* window);

}  // namespace host::sdl
