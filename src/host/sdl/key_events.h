// The key rules of the SDL host, the same on every video driver: which key
// events reach a form, and as what.
#pragma once

#include <SDL2/SDL_events.h>

#include "host/host.h"

namespace host::sdl {

class KeyEvents {
 public:
  // Hands the press or release `e`, which SDL reports for a shown form's
  // window, to that form's `events` as the original platform's key code
  // and shift state. A key with no such code goes nowhere.
  void Deliver(const SDL_KeyboardEvent& e, FormEvents& events);
};

}  // namespace host::sdl
