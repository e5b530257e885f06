// Which keys are down on an X server's keyboard. SDL lets go of every key
// when its window loses the keyboard and then hears no release of a key
// it took for up, so a key held while one window replaces another is asked
// of the server itself.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_video.h>

#include <optional>

namespace host::sdl {

// Whether `key` is down now on the keyboard of the server showing
// `window`; nullopt off X11, or for a key whose SDL name is no X key name
// (the arrows, letters, digits, function keys, Escape and Return have the
// same names in both).
std::optional<bool> X11KeyHeld(SDL_Window* window, SDL_Keycode key);

}  // namespace host::sdl
