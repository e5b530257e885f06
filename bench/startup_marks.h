// The two SDL calls that take most of a start-up, marked on the explaining
// run's time line: the bench's own definitions of them stand in front of
// SDL's for every call made from this program (the SDL host's among them)
// and pass each on, so the host needs no hook for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

// When set, SDL_InitSubSystem and SDL_GL_LoadLibrary enter their start and
// end here with the clock (NowSeconds).
extern std::vector<std::pair<std::string, double>>* sdlMarks;

}  // namespace bench
