// A real GL context on Mesa's offscreen driver, for the GL test tier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class OffscreenGL {
 public:
  // A hidden double-buffered RGBA window with a 16-bit depth buffer and its
  // context, made current. Fails the test (and throws) if none can be made.
  explicit OffscreenGL(int width = 484, int height = 448);
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The back buffer as RGB bytes, bottom row first (glReadPixels order).
  std::vector<std::uint8_t> ReadPixels() const;
  // Pixel (x, y) with y counted from the top, as 0xRRGGBB.
  std::uint32_t PixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) const;
  // Writes the back buffer as a 24-bit BMP, top row first (for looking at).
  void SaveBmp(const std::string& path) const;

 private:
  int width_, height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace testing_support
