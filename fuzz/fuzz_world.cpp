// The world loader on arbitrary bytes. A run-time error is a fine answer to
// a bad file; a crash, leak, hang or runaway allocation is a finding.
#include <cstddef>
#include <cstdint>

#include "base/values.h"
#include "workdir.h"
#include "world/world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteFile("data/world.txt", data, size);
  try {
    OGLUtils::LoadWorld();
    // A load that succeeds must leave a consistent world behind.
    if (OGLUtils::TriangleCount < 0 ||
        OGLUtils::WorldTriangles.size() != static_cast<std::size_t>(OGLUtils::TriangleCount))
      __builtin_trap();
  } catch (const base::RuntimeError& e) {
    // Every error must say which file it was about.
    if (e.File().empty()) __builtin_trap();
  }
  return 0;
}
