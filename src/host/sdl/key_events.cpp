/*
 * Turns SDL key events into a form's KeyDown and KeyUp, and supplies releases that SDL will not
 * report. Deliver records in downIn_ the window each key went down in; Unheard puts a release no
 * form heard in letGo_; KeyboardArrived keeps the entries still held, and Watch polls those until
 * they are up. A new press or release in Deliver cancels an entry.
 */
#include "host/sdl/key_events.h"

#include <SDL2/SDL_keyboard.h>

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
    // Compared before downIn changes below: a key pressed in window 3 and repeating in window 5 is
    // not its own, so the repeat is dropped.
    const bool own = downIn == e.windowID;
    if (fresh) downIn = e.windowID;
    if (e.type == SDL_KEYUP) downIn = 0;
    // Pressed again (or released) where SDL sees it: no longer SDL's blind spot.
    if (fresh || e.type == SDL_KEYUP) letGo_.erase(e.keysym.scancode);
    if (dropStrays_ && !fresh && !own) return;
  }
  const std::int16_t shift = ShiftStateFor(e.keysym.mod);
  if (e.type == SDL_KEYDOWN)
    events.Form_KeyDown(static_cast<std::int16_t>(vk), shift);
  else
    events.Form_KeyUp(static_cast<std::int16_t>(vk), shift);
}

void KeyEvents::Unheard(const SDL_KeyboardEvent& e) {
  const auto scancode = static_cast<unsigned>(e.keysym.scancode);
  if (e.type != SDL_KEYUP || scancode >= downIn_.size() || downIn_[scancode] == 0) return;
  if (VirtualKeyFor(e.keysym.sym, e.keysym.scancode) == 0) return;
  letGo_[e.keysym.scancode] = LetGo{e.keysym, false};
}

void KeyEvents::KeyboardArrived(const HeldProbe& held) {
  for (auto it = letGo_.begin(); it != letGo_.end();) {
    if (!it->second.watched) {
      const std::optional<bool> down = held(it->second.key.sym);
      // A state that cannot be told counts as not held.
      if (down != true) {
        it = letGo_.erase(it);
        continue;
      }
      it->second.watched = true;
    }
    ++it;
  }
}

void KeyEvents::Watch(FormEvents& events, const HeldProbe& held) {
  for (auto it = letGo_.begin(); it != letGo_.end();) {
    const LetGo& k = it->second;
    // Not watched until the keyboard has come to a form again.
    if (!k.watched) {
      ++it;
      continue;
    }
    const std::optional<bool> down = held(k.key.sym);
    if (down == true) {
      ++it;
      continue;
    }
    // With an unknown state the entry is dropped without a release, and downIn_ stays set.
    if (down == false) {
      downIn_[static_cast<unsigned>(k.key.scancode)] = 0;
      events.Form_KeyUp(static_cast<std::int16_t>(VirtualKeyFor(k.key.sym, k.key.scancode)),
                        ShiftStateFor(static_cast<std::uint16_t>(SDL_GetModState())));
    }
    it = letGo_.erase(it);
  }
}

}  // namespace host::sdl
