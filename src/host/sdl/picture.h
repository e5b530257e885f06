// The picture box's decoded image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::sdl {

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

}  // namespace host::sdl
