// The frame around a window as Windows draws it. Since Vista the outer
// rectangle of GetWindowRect also holds an invisible border for resizing;
// the desktop window manager knows the frame as it is seen, which is what
// a user measures and where the game's zero point falls.
#pragma once

#include <optional>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::optional<FrameExtents> WindowsFrameExtentsOf(SDL_Window* window);

}  // namespace host::sdl
