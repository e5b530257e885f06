// The window system of SDL's Wayland driver: no frame a client could
// measure, and windows that give up the keyboard before they go.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeWaylandWindowSystem();

}  // namespace host::sdl
