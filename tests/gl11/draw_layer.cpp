// The scenes on the web build's GL layer over an OpenGL ES 3.0 context.
#include <cstdio>
#include <exception>

#include "es_context.h"
#include "scenes.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    gl11_testing::EsContext gl(gl11_testing::kWidth, gl11_testing::kHeight);
    const auto readBack = [&] { return gl.ReadPixels(); };
    gl11_testing::DrawScenes(argv[1], readBack);
    gl11_testing::DrawProbes(argv[1], readBack);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
