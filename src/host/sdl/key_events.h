// The key rules of the SDL host, the same on every video driver: which key
// events reach a form, and as what.
#pragma once

#include <SDL2/SDL_events.h>

#include <array>

#include "host/host.h"

namespace host::sdl {

class KeyEvents {
 public:
  // Hands the press or release `e`, which SDL reports for a shown form's
  // window, to that form's `events` as the original platform's key code
  // and shift state. A key with no such code goes nowhere.
  //
  // A key's repeats and its release belong to the window where it went
  // down: reported for any other window they go nowhere. A window that
  // replaces another while a key is held (F1 does that) would otherwise
  // take a repeat of the old window's key for a press of its own.
  void Deliver(const SDL_KeyboardEvent& e, FormEvents& events);

 private:
  // The window each key last went down in, by scancode; 0 once it is up.
  // SDL never gives a window id twice, so a window that is gone keeps its
  // keys harmlessly.
  std::array<Uint32, SDL_NUM_SCANCODES> downIn_{};
};

}  // namespace host::sdl
