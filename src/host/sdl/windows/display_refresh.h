// The refresh rate of the monitor a window is on, as Windows has it now
// (SDL's list of modes is read once, at start-up).
#pragma once

#include <optional>

struct SDL_Window;

namespace host::sdl {

// In hertz; nullopt when Windows says only "the hardware's default" (0 or 1).
std::optional<int> WindowsRefreshRate(SDL_Window* window);

}  // namespace host::sdl
