// The window system of the browser's page (SDL's emscripten driver): the
// page's own dialogs for boxes, the Fullscreen API for the canvas, the end
// of the program as the page's to tell, and every pass one animation frame.
#pragma once

#include <memory>

#include "host/sdl/window_system.h"

namespace host::sdl {

std::unique_ptr<WindowSystem> MakeWebWindowSystem();

}  // namespace host::sdl
