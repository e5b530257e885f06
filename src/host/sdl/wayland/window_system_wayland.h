// The window system of SDL's Wayland driver: no frame a client could
// measure, windows that give up the keyboard before they go, the keys held
// as a window gets the keyboard, drawing at a scaled output's own pixels,
// boxes of this driver, and an end of its own when the compositor goes.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem();

}  // namespace host::sdl
