// BMP pictures on arbitrary bytes, along the game's own road: the path ends
// in "BMP", so the SDL host's picture box decodes the file with SDL's loader
// and PictureToPixels turns it into the bottom-up pixel array.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/values.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "workdir.h"

namespace {
host::sdl::SdlHost* sdlHost = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateWorkDir();
  // No window is ever shown: a driver without a display is enough.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdlHost = new host::sdl::SdlHost();
  std::string why;
  if (!sdlHost->Start(&why)) {
    std::fprintf(stderr, "fuzz_bmp: SDL video: %s\n", why.c_str());
    std::abort();
  }
  host::Install(sdlHost);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteFile("data/odd.bmp", data, size);
  fuzzing::LoadImageOrNamedError("Data\\ODD.BMP", 0);
  return 0;
}
