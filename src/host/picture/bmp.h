// BMP pictures as the game and the importer both read and write them: the
// picture box's decoder, and the 24-bit file the importer writes. Nothing
// here needs a display or a started host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::picture {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00BBGGRR, top row first
};

// Decodes the BMP file at `path`, a data path as the game writes it
// ("Data\ODD.BMP"). It is opened as every data file is (host/files.h), and
// errors name it as found on disk. A file that cannot be opened raises the
// readers' errors; one larger than any picture the decoder takes raises
// Out of memory before it is read; one the decoder refuses raises
// Invalid picture.
Picture DecodeBmp(const std::string& path);

// As DecodeBmp, but a picture whose header claims more than `mostPixels`
// pixels is left undecoded: nothing comes back, and nothing is raised.
std::optional<Picture> DecodeBmpWithin(const std::string& path, std::uint64_t mostPixels);

// The bytes of an uncompressed 24-bit BMP of `width` x `height` pixels
// (both at least 1) from `rgb`: R, G, B a pixel, top row first, rows
// unpadded.
std::string EncodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace host::picture
