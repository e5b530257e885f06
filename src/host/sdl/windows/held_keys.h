// Whether a key is down on the keyboard now, as Windows has it: SDL tells
// only of the keys it saw go down in one of its windows, and F1 replaces
// the window while an arrow may be held.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <optional>

namespace host::sdl {

// nullopt for a key with no virtual key.
std::optional<bool> WindowsKeyHeld(SDL_Keycode key);

}  // namespace host::sdl
