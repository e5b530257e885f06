// The window system of SDL's windows driver: the frame around a window and
// the monitor's refresh rate as Windows has them now, and which keys are
// held, asked of the keyboard itself.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeWindowsWindowSystem();

}  // namespace host::sdl
