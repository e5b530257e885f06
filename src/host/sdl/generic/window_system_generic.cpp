#include "host/sdl/generic/window_system_generic.h"

namespace host::sdl {

// The defaults of WindowSystem, unchanged.
std::unique_ptr<WindowSystem> MakeGenericWindowSystem() { return std::make_unique<WindowSystem>(); }

}  // namespace host::sdl
