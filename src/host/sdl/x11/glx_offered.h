// Whether the X server `window` is on has the GLX extension: what the
// program's GL windows always needed there. Through EGL a window can be
// had without it, but a server without GLX keeps failing as it always
// did, so that EGL changes nothing but the time taken.
#pragma once

#include <SDL2/SDL_video.h>

namespace host::sdl {

bool X11OffersGlx(SDL_Window* window);

}  // namespace host::sdl
