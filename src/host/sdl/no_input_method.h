// The game reads keys, never text: no input method should sit between the
// keyboard and it. SDL's X11 video opens one as it starts all the same,
// and Xlib's own (the one used where no input method server is named)
// reads the locale's whole Compose table first, some 10 ms. The keys
// themselves do not depend on it: a key press the input method keeps for
// composing (a dead key) still reaches the game, as any other key does.
#pragma once

#include <optional>
#include <string>

namespace host::sdl {

// While one lives, Xlib is told to use an input method server that no
// display offers, so SDL's video start finds none and opens none; the
// environment's setting comes back as it goes. Only for the span of SDL's
// video start, on the program's one thread.
class NoInputMethod {
 public:
  NoInputMethod();
  ~NoInputMethod();
  NoInputMethod(const NoInputMethod&) = delete;
  NoInputMethod& operator=(const NoInputMethod&) = delete;

 private:
  std::optional<std::string> saved_;  // XMODIFIERS as it was, if set
};

}  // namespace host::sdl
