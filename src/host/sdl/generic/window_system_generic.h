// The window system of a driver with nothing of its own: the offscreen
// one, and any display the host has no folder for yet.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeGenericWindowSystem();

}  // namespace host::sdl
