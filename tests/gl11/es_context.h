// An OpenGL ES 3.0 context on SDL's offscreen driver (Mesa through EGL),
// with the GL 1.1 layer started on it.
#pragma once

#include <cstdint>
#include <vector>

namespace gl11_testing {

class EsContext {
 public:
  EsContext(int width, int height);  // throws when no context can be made
  ~EsContext();
  EsContext(const EsContext&) = delete;
  EsContext& operator=(const EsContext&) = delete;

  // Draws what the layer holds, then the back buffer as RGB bytes, bottom
  // row first.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  int width_, height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace gl11_testing
