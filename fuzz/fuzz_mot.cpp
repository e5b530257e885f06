// The raw MOT image reader on arbitrary bytes: the header announces a width
// and a height, and a file may hold fewer (or more) pixel bytes than that.
#include <cstddef>
#include <cstdint>

#include "workdir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Written in lower case and asked for as the game spells its paths, so the
  // case-blind lookup is on the way too.
  fuzzing::WriteFile("data/odd.mot", data, size);
  fuzzing::LoadImageOrNamedError("Data\\ODD.MOT", 1);
  return 0;
}
