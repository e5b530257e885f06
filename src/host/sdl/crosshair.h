// The main window's pointer as an SDL cursor.
#pragma once

#include "host/common/crosshair_mask.h"

struct SDL_Cursor;

namespace host::sdl {

// The colour cursor drawn from the mask, or null where the video driver
// has no cursors. The caller frees it with SDL_FreeCursor.
SDL_Cursor* CreateCrosshairCursor();

}  // namespace host::sdl
