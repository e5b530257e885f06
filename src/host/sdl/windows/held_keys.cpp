#include "host/sdl/windows/held_keys.h"

#include <SDL2/SDL_keyboard.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/sdl/keymap.h"

namespace host::sdl {
namespace {

// The game's key table has one Shift, Ctrl and Alt; Windows tells the two
// of each apart, and SDL asks of one side.
int SidedVirtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    default: return 0;
  }
}

}  // namespace

std::optional<bool> WindowsKeyHeld(SDL_Keycode key) {
  int vk = SidedVirtualKey(key);
  if (vk == 0) vk = VirtualKeyFor(key, SDL_GetScancodeFromKey(key));
  if (vk == 0) return std::nullopt;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

}  // namespace host::sdl
