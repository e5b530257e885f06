// The scenes on the system's OpenGL: what the layer's frames are held to.
#include <cstdio>
#include <exception>

#include "scenes.h"
#include "support/gl_context.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    testing_support::OffscreenGL gl(gl11_testing::kWidth, gl11_testing::kHeight);
    const auto readBack = [&] { return gl.ReadPixels(); };
    gl11_testing::DrawScenes(argv[1], readBack);
    gl11_testing::DrawProbes(argv[1], readBack);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
