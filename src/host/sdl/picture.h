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

// Decodes the BMP file at `path` (a real path); errors name `shownName`,
// the path as the caller wrote it. A file that cannot be opened raises
// File not found; a file the decoder refuses raises Invalid picture.
Picture DecodeBmp(const std::string& path, const std::string& shownName);

}  // namespace host::sdl
