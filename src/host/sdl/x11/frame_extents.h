// The window manager's frame around a window, as the X server has it.
#pragma once

#include <optional>

#include "host/sdl/window_system.h"

namespace host::sdl {

// The frame the window manager draws around `window`, as it publishes it
// now; all zeros when there is no manager (or it publishes nothing). None
// when the window is not on an X server.
std::optional<FrameExtents> X11FrameExtentsOf(SDL_Window* window);

}  // namespace host::sdl
