// The program: the SDL host under the walk-through's own start-up.
#include <cstdio>
#include <exception>
#include <string>

#include "app/Main.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"

int main() {
  host::sdl::SdlHost sdlHost;
  std::string why;
  if (!sdlHost.Start(&why)) {
    std::fprintf(stderr, "Quorvale: cannot open a display: %s\n", why.c_str());
    return 1;
  }
  host::Install(&sdlHost);
  try {
    OGLUtils::Main();
  } catch (const std::exception& e) {
    // Main reports the game's own errors; this is the last word on anything
    // else, so the display still goes back to its mode.
    std::fprintf(stderr, "Quorvale: %s\n", e.what());
    sdlHost.End(1);
  }
}
