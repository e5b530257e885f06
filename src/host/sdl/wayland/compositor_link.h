// A connection of the program's own to the compositor SDL's driver talks
// to, kept only to learn that the compositor has gone. SDL's own
// connection fails silently then: its calls return errors SDL ignores, its
// loops spin on a socket that is always readable, and the program would
// run on unseen, deaf to everything.
#pragma once

#include <string>

struct wl_display;

namespace host::sdl {

class CompositorLink {
 public:
  // Connects to the compositor the environment names once SDL's video
  // runs on it; before, without a client library, or where it cannot
  // connect, the link never reports the compositor gone.
  CompositorLink();
  ~CompositorLink();
  CompositorLink(const CompositorLink&) = delete;
  CompositorLink& operator=(const CompositorLink&) = delete;

  // Whether the compositor has closed the connection; never waits.
  bool Gone();

  // The compositor's name, as the environment gives it, for messages.
  static std::string Name();

 private:
  wl_display* display_ = nullptr;
};

// Says on standard error that the compositor went away and ends the
// process with status 1 at once: nothing is left to restore on a display
// that is gone, and SDL's own ending would talk to it.
[[noreturn]] void EndWithoutCompositor();

}  // namespace host::sdl
