// The one picture decoder of the importer, for --picture and for a model's
// textures: PNG, JPEG, TGA and BMP only, told apart by their bytes, with
// the claimed size checked before anything is decoded and a file cut short
// refused rather than decoded into made-up pixels. The decoder is the
// importer's own copy, linked in with only those four formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale_import {

// What a picture given may claim before it is decoded: no side above
// 16384, 8192 x 8192 pixels in all, and no more than 1024 pixels for each
// byte of the file. The best any of the four formats packs a picture of
// one colour is a few hundred pixels a byte, so only a header that lies
// about its size meets the last bound.
constexpr std::uint64_t kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = 1ull << 26;
constexpr std::uint64_t kMaxPixelsPerByte = 1024;

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // R, G, B a pixel, top row first
};

// Decodes `bytes`. Throws ImportError with the reason alone ("not a PNG,
// JPEG, TGA or BMP picture", "the file is cut short", ...): the caller
// names the file.
Pixels DecodePicture(const std::string& bytes);

// `pixels` halved, each pixel the mean of four, until neither side is
// above `maxSide` and the pixels are at most `maxPixels`.
void ShrinkToFit(Pixels& pixels, std::uint64_t maxSide, std::uint64_t maxPixels);

}  // namespace quorvale_import
