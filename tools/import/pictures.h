// The world's pictures as the importer handles them: --picture turned
// into the 24-bit BMP the world is drawn with, and pictures a folder
// already holds checked the way the program reads them.
#pragma once

#include <filesystem>
#include <string>

namespace quorvale_import {

// The most pixels a picture given with --picture may hold (8192 x 8192);
// decoding a larger one would take more memory than its use is worth.
constexpr unsigned long long kMaxSourcePixels = 1ull << 26;

// `image` (PNG, JPEG, TGA or BMP, decoded by stb_image) as the bytes of a
// 24-bit BMP. A picture of more pixels than the program takes (4096 x 4096
// in all, no side above 16384) is halved until it fits. Throws ImportError
// naming the file when it is not a picture of those kinds.
std::string BmpFromPicture(const std::filesystem::path& image);

// Reads `picture` as the program reads data/ODD.BMP and data/LIGHTS.BMP;
// an empty string when it can, else the program's own message for it.
std::string ProgramCannotRead(const std::filesystem::path& picture);

}  // namespace quorvale_import
