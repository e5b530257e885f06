// The scenes on one GL: the system's OpenGL, which the layer's frames are
// held to, or (GL11_DRAW_ON_LAYER) the web build's GL layer over an
// OpenGL ES 3.0 context. Built once each way.
#include <cstdio>
#include <exception>

#include "scenes.h"
#ifdef GL11_DRAW_ON_LAYER
#include "es_context.h"
using Context = gl11_testing::EsContext;
#else
#include "support/gl_context.h"
using Context = testing_support::OffscreenGL;
#endif

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    Context gl(gl11_testing::kWidth, gl11_testing::kHeight);
    const auto readBack = [&] { return gl.ReadPixels(); };
    gl11_testing::DrawScenes(argv[1], readBack);
    gl11_testing::DrawProbes(argv[1], readBack);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
