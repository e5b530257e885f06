// The window system of SDL's X11 driver: the frame a window manager
// publishes, read straight from the server, and the watch that focuses a
// message box on a bare server and closes it when a signal ends the program.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeX11WindowSystem();

}  // namespace host::sdl
