// The SDL calls that take most of a start-up (video, GL library, window,
// context), marked on the explaining runs' time lines: the bench's own definitions of them stand in front of
// SDL's for every call made from this program (the SDL host's among them)
// and pass each on, so the host needs no hook for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

// When set, SDL_InitSubSystem, SDL_GL_LoadLibrary, SDL_CreateWindow and
// SDL_GL_CreateContext enter their start and end here with the clock
// (NowSeconds).
extern std::vector<std::pair<std::string, double>>* sdlMarks;

}  // namespace bench
