// The pieces of texture creation below CreateTextures: which kind of file a
// path names, and CreateTextures itself on any two image paths.
#pragma once

#include <cstdint>
#include <string>

#include "base/values.h"
#include "world/textures.h"

namespace OGLUtils {

enum class ImageKind { Bmp, Mot, Neither };

// Told apart by the last three characters of the path, in any case; no dot
// is looked for.
ImageKind ImageKindOf(const std::string& path);

// A MOT picture may not hold more pixels than this: 16384 x 16384.
inline constexpr std::uint64_t kMaxMotPixels = 16384ull * 16384ull;

// CreateTextures with the world's image at `worldImage` (slots 0-2) and
// the title's at `titleImage` (slots 3-5).
base::Bool16 CreateTexturesFrom(const std::string& worldImage, const std::string& titleImage);

// One slot of a picture: `filter` 0 nearest, 1 linear, 2 mipmapped, from
// the bytes UploadData gives.
void MakeTextureSlot(std::uint32_t name, int filter, const std::uint8_t* data, std::int32_t height,
                     std::int32_t width);
// The bytes to upload: `pixels` itself, or a copy in `padded` whose rows
// are padded to the unpack alignment of 4, so GL reads nothing outside.
const std::uint8_t* UploadData(const PixelArray& pixels, std::int32_t height, std::int32_t width,
                               PixelArray& padded);

// A picture larger than the driver's largest texture raises an error
// naming `shown`, the picture's file.
void RefuseLargerThanDriver(std::int32_t width, std::int32_t height, const std::string& shown);

// Whether the title's picture set texture coordinates to be generated;
// what draws with coordinates of its own turns that off and back.
extern bool TextureGenOn;

}  // namespace OGLUtils
