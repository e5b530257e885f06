// Keyboard and mouse state as the original platform numbers them.
//
// The game indexes its key table by Windows virtual-key codes, so every SDL
// key is translated here; a key with no such code is not delivered at all.
#pragma once

#include <cstdint>

namespace host::sdl {

// The virtual-key code for an SDL key (keycode and scancode of one event), or
// 0 when the key has none. Letters and digits fall back to their position on
// the keyboard when the layout gives them a symbol outside A-Z and 0-9.
int VirtualKeyFor(std::int32_t keycode, int scancode);

// The Shift argument of key and mouse events: 1 Shift, 2 Ctrl, 4 Alt, from an
// SDL modifier mask.
std::int16_t ShiftStateFor(std::uint16_t modifiers);

// The Button argument of mouse events: 1 left, 2 right, 4 middle, from an
// SDL button mask.
std::int16_t ButtonStateFor(std::uint32_t buttons);

}  // namespace host::sdl
