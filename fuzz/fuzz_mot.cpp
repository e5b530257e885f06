// The raw MOT image reader on arbitrary bytes: the header announces a width
// and a height, and a file may hold fewer (or more) pixel bytes than that.
#include <cstddef>
#include <cstdint>

#include "base/values.h"
#include "workdir.h"
#include "world/textures.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Written in lower case and asked for as the game spells its paths, so the
  // case-blind lookup is on the way too.
  fuzzing::WriteFile("data/odd.mot", data, size);
  OGLUtils::PixelArray pixels;
  std::int32_t height = -7, width = -7;
  try {
    OGLUtils::LoadTextureImage("Data\\ODD.MOT", pixels, height, width);
    if (width < 1 || height < 1 ||
        pixels.size() != 3ull * static_cast<std::uint64_t>(width) *
                             static_cast<std::uint64_t>(height))
      __builtin_trap();
  } catch (const base::RuntimeError& e) {
    if (e.File().empty()) __builtin_trap();
  }
  return 0;
}
