// The two texture images and the six texture objects made from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/host.h"

namespace OGLUtils {

// The pictures of the world and of the title, relative to the working folder.
inline constexpr const char* kWorldImagePath = "Data\\ODD.BMP";
inline constexpr const char* kTitleImagePath = "Data\\LIGHTS.BMP";

// Slots 0-2: the world's picture nearest, linear, mipmapped; 3-5: the title's.
extern std::array<std::uint32_t, 6> TextureNames;

// RGB bytes, channel fastest, then x, then row; row 0 is the bottom row.
using PixelArray = std::vector<std::uint8_t>;

base::Bool16 LoadTextureImage(const std::string& path, PixelArray& pixels,
                              std::int32_t& height, std::int32_t& width);
void PictureToPixels(host::FormId pictureBox, PixelArray& pixels,
                     std::int32_t& height, std::int32_t& width);
base::Bool16 CreateTextures();

}  // namespace OGLUtils
