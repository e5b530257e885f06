// The keyboard as the compositor tells this client of it, heard on SDL's
// own connection through a keyboard object of the watch's own. SDL reads
// the connection; the watch only takes what came for it.
//
// SDL keeps no record of the keys that are down when one of its windows
// gets the keyboard (the compositor lists them; SDL reads only the
// modifiers from the list), so a key held while one window replaces
// another is up for SDL in the new one, and its release, or its repeat,
// never comes from SDL there. The watch knows them, and the key repeat
// the compositor asks its clients to make.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace host::sdl {

class KeyboardWatch {
 public:
  // A watch on the connection SDL shows `window` on; null off Wayland or
  // where the compositor offers no keyboard.
  static std::unique_ptr<KeyboardWatch> On(SDL_Window* window);
  virtual ~KeyboardWatch() = default;

  // Takes what has come for the watch since it last looked.
  virtual void Update() = 0;

  // Whether `key` is down now; nullopt where that cannot be told (no
  // keymap yet, or a key the keymap does not have).
  virtual std::optional<bool> Held(SDL_Keycode key) = 0;

  // Whether `key` was down when the keyboard last came to a window of ours.
  virtual std::optional<bool> HeldOnArrival(SDL_Keycode key) = 0;

  // The keys held now that the compositor asks to be repeated, by the
  // SDL key they are, each with the time, on SDL's tick clock, that it went
  // down (or, for a key already down when the keyboard came, that it came).
  struct HeldKey {
    SDL_Keycode key;
    std::uint32_t since;
  };
  virtual std::vector<HeldKey> Repeating() = 0;

  // The compositor's key repeat: its delay and its period in milliseconds;
  // a period of 0 for none.
  virtual int RepeatDelayMs() const = 0;
  virtual int RepeatPeriodMs() const = 0;
};

}  // namespace host::sdl
