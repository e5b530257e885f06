// The display modes SDL lists.
#pragma once

#include <SDL2/SDL_video.h>

#include <vector>

namespace host::sdl {

// The first display's modes as SDL lists them, or its desktop mode alone
// when the driver lists none of a real size (the offscreen driver lists one
// empty mode).
std::vector<SDL_DisplayMode> ListedModes();

}  // namespace host::sdl
