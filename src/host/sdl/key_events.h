// The key rules of the SDL host, the same on every video driver: which key
// events reach a form, and as what.
#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "host/host.h"

namespace host::sdl {

class KeyEvents {
 public:
  // Whether a key is down on the keyboard now; nullopt where that cannot
  // be told.
  using HeldProbe = std::function<std::optional<bool>(SDL_Keycode)>;

  // Hands the press or release `e`, which SDL reports for a shown form's
  // window, to that form's `events` as the original platform's key code
  // and shift state. A key with no such code goes nowhere.
  //
  // A key's repeats and its release belong to the window where it went
  // down: reported for any other window they go nowhere. A window that
  // replaces another while a key is held (F1 does that) would otherwise
  // take a repeat of the old window's key for a press of its own. Where
  // the window system keeps SDL's repeats from straying (DropStrays(false)),
  // they go to the form they are reported for, as every other key does.
  void Deliver(const SDL_KeyboardEvent& e, FormEvents& events);
  void DropStrays(bool drop) { dropStrays_ = drop; }

  // A release SDL reports for a window that no shown form has: SDL's own,
  // as it lets go of every key when a window loses the keyboard (F1 closes
  // the window an arrow may be held in). No form hears it, so for the game
  // the key stays down; and SDL, taking the key for up, reports no release
  // when it is really let go.
  void Unheard(const SDL_KeyboardEvent& e);

  // The keyboard has come to a form. Of the keys let go unheard, those
  // still held are watched for their real release; those already up stay
  // down for the game, as any key released while no window has the
  // keyboard does.
  void KeyboardArrived(const HeldProbe& held);

  // Whether any key was let go unheard, and the watch itself: the release
  // of each watched key that is up now goes to `events`, the form with the
  // keyboard.
  bool Watching() const { return !letGo_.empty(); }
  void Watch(FormEvents& events, const HeldProbe& held);

 private:
  // The window each key last went down in, by scancode; 0 once it is up.
  // SDL never gives a window id twice, so a window that is gone keeps its
  // keys harmlessly.
  std::array<Uint32, SDL_NUM_SCANCODES> downIn_{};
  // The keys let go unheard, by scancode, and whether each is watched.
  struct LetGo {
    SDL_Keysym key{};
    bool watched = false;
  };
  std::map<SDL_Scancode, LetGo> letGo_;
  bool dropStrays_ = true;
};

}  // namespace host::sdl
