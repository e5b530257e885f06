/*
 * Collects display 0's modes that have a positive size.
 */
#include "host/sdl/display_modes.h"

#include <SDL2/SDL.h>

namespace host::sdl {

std::vector<SDL_DisplayMode> ListedModes() {
  std::vector<SDL_DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) modes.push_back(m);
  }
  SDL_DisplayMode desktop{};
  // A failed count is negative and skips the loop; if the desktop query fails too, the list stays
  // empty.
  if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) modes.push_back(desktop);
  return modes;
}

}  // namespace host::sdl
