// The world's pictures as the importer handles them: --picture turned
// into the 24-bit BMP the world is drawn with, and pictures a folder
// already holds checked the way the program reads them.
#pragma once

#include <filesystem>
#include <string>

namespace quorvale_import {

// `image` (PNG, JPEG, TGA or BMP; see picture_decoder.h) as the bytes of
// a 24-bit BMP, decoded in a child process under the reader's limits. A
// picture of more pixels than the program takes (4096 x 4096 in all, no
// side above 16384) is halved until it fits. Throws ImportError naming the
// file and the reason when it is refused.
std::string BmpFromPicture(const std::filesystem::path& image);

// The same on a picture's bytes, in this process; the ImportError says the
// reason alone.
std::string BmpFromPictureBytes(const std::string& bytes);

// Reads `picture` as the program reads data/ODD.BMP and data/LIGHTS.BMP;
// an empty string when it can, else the program's own message for it.
std::string ProgramCannotRead(const std::filesystem::path& picture);

}  // namespace quorvale_import
