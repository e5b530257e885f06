#include "host/sdl/key_events.h"

#include <cstdint>

#include "host/sdl/keymap.h"

namespace host::sdl {

void KeyEvents::Deliver(const SDL_KeyboardEvent& e, FormEvents& events) {
  const int vk = VirtualKeyFor(e.keysym.sym, e.keysym.scancode);
  if (vk == 0) return;
  const auto scancode = static_cast<unsigned>(e.keysym.scancode);
  if (scancode < downIn_.size()) {
    Uint32& downIn = downIn_[scancode];
    const bool fresh = e.type == SDL_KEYDOWN && e.repeat == 0;
    const bool own = downIn == e.windowID;
    if (fresh) downIn = e.windowID;
    if (e.type == SDL_KEYUP) downIn = 0;
    if (!fresh && !own) return;
  }
  const std::int16_t shift = ShiftStateFor(e.keysym.mod);
  if (e.type == SDL_KEYDOWN)
    events.Form_KeyDown(static_cast<std::int16_t>(vk), shift);
  else
    events.Form_KeyUp(static_cast<std::int16_t>(vk), shift);
}

}  // namespace host::sdl
