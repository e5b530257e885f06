// The pictures gluBuild2DMipmaps makes, apart from GL so they can be
// checked against GLU's own.
#pragma once

#include <cstdint>
#include <vector>

namespace gl11 {

struct Image {
  int width = 0, height = 0, components = 3;
  std::vector<std::uint8_t> pixels;  // rows without padding, bottom row first
};

// Rows of `width` x `components` bytes, each padded to `alignment`.
Image Unpack(int width, int height, int components, const std::uint8_t* data, int alignment);

// The power of two GLU rounds a size to: the nearer one, a size of three
// times a power of two going up.
int NearestPowerOfTwo(int size);

// The picture resampled to `width` x `height`, each new pixel the mean of
// the area of the old picture it covers.
Image Scale(const Image& image, int width, int height);

// Half the size (a side of 1 stays 1), every pixel the rounded mean of the
// two or four it replaces.
Image Halve(const Image& image);

// Level 0 at GLU's size (halved while a side is over `largest`) and every
// level after it down to 1 x 1.
std::vector<Image> MipmapLevels(const Image& image, int largest);

}  // namespace gl11
