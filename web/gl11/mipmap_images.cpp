// The pictures of each mipmap level, worked on bytes.
#include "mipmaps.h"

#include <cmath>
#include <cstring>

namespace gl11 {

Image Unpack(int width, int height, int components, const std::uint8_t* data, int alignment) {
  Image image{width, height, components, {}};
  const std::size_t row = static_cast<std::size_t>(width) * components;
  // Rounds the row up to a multiple of `alignment`: 5 pixels of 3 bytes make 15, so rows start 16
  // bytes apart; 4 pixels make 12, which needs no padding.
  const std::size_t stride = (row + alignment - 1) / alignment * alignment;
  image.pixels.resize(row * static_cast<std::size_t>(height));
  // Only `row` bytes are read of each row, so the last one may come without its padding.
  for (int y = 0; y < height; ++y)
    std::memcpy(image.pixels.data() + y * row, data + y * stride, row);
  return image;
}

int NearestPowerOfTwo(int size) {
  int power = 1;
  // The two highest bits decide. 5 shifts to 2 and then 1, giving 4; 6 shifts to 3 with `power` at
  // 2, giving 8. A size of 1 skips the loop and stays 1.
  for (unsigned v = static_cast<unsigned>(size); v > 1; v >>= 1) {
    if (v == 3) return power * 4;
    power *= 2;
  }
  return power;
}

// Both target sides must be above 0, and `sum` has room for four components at most.
Image Scale(const Image& in, int width, int height) {
  Image out{width, height, in.components, {}};
  out.pixels.resize(static_cast<std::size_t>(width) * height * in.components);
  const double sx = static_cast<double>(in.width) / width;
  const double sy = static_cast<double>(in.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      // From 3 columns to 4, `sx` is 0.75, so new column 1 covers 0.75 to 1.5: a quarter of old
      // column 0 and half of old column 1.
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double sum[4] = {}, area = 0;
      // The test against the old height keeps a `y1` rounded slightly past the edge from reading
      // beyond the picture.
      for (int iy = static_cast<int>(y0); iy < y1 && iy < in.height; ++iy) {
        const double h = std::fmin(y1, iy + 1.0) - std::fmax(y0, iy);
        for (int ix = static_cast<int>(x0); ix < x1 && ix < in.width; ++ix) {
          const double w = (std::fmin(x1, ix + 1.0) - std::fmax(x0, ix)) * h;
          const std::uint8_t* p = &in.pixels[(static_cast<std::size_t>(iy) * in.width + ix) * in.components];
          for (int k = 0; k < in.components; ++k) sum[k] += p[k] * w;
          area += w;
        }
      }
      std::uint8_t* q = &out.pixels[(static_cast<std::size_t>(y) * width + x) * in.components];
      // Dividing by the weight really gathered gives the mean even where the edge cut the area
      // short; 0.5 rounds to nearest.
      for (int k = 0; k < in.components; ++k) q[k] = static_cast<std::uint8_t>(sum[k] / area + 0.5);
    }
  }
  return out;
}

Image Halve(const Image& in) {
  const int w = in.width > 1 ? in.width / 2 : 1, h = in.height > 1 ? in.height / 2 : 1;
  // A side of 1 has no neighbour to average with, so its step is 0.
  const int dx = in.width > 1 ? 1 : 0, dy = in.height > 1 ? 1 : 0;
  const int c = in.components;
  Image out{w, h, c, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * c)};
  auto p = [&](int x, int y, int k) {
    return static_cast<unsigned>(in.pixels[(static_cast<std::size_t>(y) * in.width + x) * c + k]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < c; ++k) {
        const int x0 = x * (dx + 1), y0 = y * (dy + 1);
        // Four bytes are rounded to nearest and two are rounded down: 1, 2, 2, 2 give (7 + 2) / 4
        // = 2, while 1 and 2 give 3 / 2 = 1.
        const unsigned v = (dx && dy) ? (p(x0, y0, k) + p(x0 + 1, y0, k) + p(x0, y0 + 1, k) +
                                         p(x0 + 1, y0 + 1, k) + 2) / 4
                                      : (p(x0, y0, k) + p(x0 + dx, y0 + dy, k)) / 2;
        out.pixels[(static_cast<std::size_t>(y) * w + x) * c + k] = static_cast<std::uint8_t>(v);
      }
  return out;
}

std::vector<Image> MipmapLevels(const Image& image, int largest) {
  int w = NearestPowerOfTwo(image.width), h = NearestPowerOfTwo(image.height);
  // Both sides shrink together to keep the shape. A 300 x 100 picture rounds to 256 x 128, and a
  // limit of 128 makes it 128 x 64. A limit of 0 or less is no limit.
  while (largest > 0 && (w > largest || h > largest)) {
    if (w > 1) w /= 2;
    if (h > 1) h /= 2;
  }
  std::vector<Image> levels;
  levels.push_back(w == image.width && h == image.height ? image : Scale(image, w, h));
  while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(Halve(levels.back()));
  return levels;
}

}  // namespace gl11

