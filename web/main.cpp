// The program in the browser: the walk-through on the SDL host, in the
// folder where the page has put the world. The page starts it anew for
// every world; there is no command line.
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
    std::fprintf(stderr, "Quorvale: the page's canvas cannot be used: %s\n", why.c_str());
    sdlHost.End(1);
  }
  host::Install(&sdlHost);
  try {
    OGLUtils::Main();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Quorvale: %s\n", e.what());
    sdlHost.End(1);
  }
  return 1;  // Main ends the program itself
}
