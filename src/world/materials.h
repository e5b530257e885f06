// A world's own looks: which of its triangles wear a picture of their own,
// a colour, or a colour at each corner, instead of the world's picture.
// They come from "data/materials.txt", which a world may leave out; the
// format is described in docs/materials.md. Triangles no run names keep
// the world's picture, so a world without the file draws as it always did.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/textures.h"

namespace world_materials {

inline constexpr const char* kMaterialsPath = "data/materials.txt";

// Bounds that keep a world's start and its frames near those of a world
// without looks: at most 16 pictures, each no more than 512 pixels a side,
// 256 Ki pixels in all (one of 512 x 512, four of 256 x 256); at most one
// run for each triangle. Reading, decoding and uploading a picture costs
// some 20 to 40 ns a pixel.
inline constexpr int kMaxPictures = 16;
inline constexpr std::int32_t kMaxPictureSide = 512;
inline constexpr std::uint64_t kMaxPixelsInAll = 1ull << 18;

enum class Look { Picture, Colour, Corners };

struct Run {
  Look look = Look::Colour;
  int first = 0, count = 0;  // triangles, from 0
  int picture = 0;           // Picture: from 0
  std::array<std::uint8_t, 3> colour{};  // Colour: R, G, B
  std::size_t corners = 0;   // Corners: where its 9 bytes a triangle begin
};

struct Picture {
  std::string path;  // as found on disk
  OGLUtils::PixelArray pixels;
  std::int32_t width = 0, height = 0;
};

struct Materials {
  bool present = false;
  std::vector<Picture> pictures;
  std::vector<Run> runs;  // in order, none overlapping
  std::vector<std::uint8_t> corners;  // R, G, B of each corner of Corners runs
};

extern Materials Loaded;
// Three texture objects a picture, as the world's: nearest, linear,
// mipmapped; made anew for every GL context.
extern std::vector<std::uint32_t> TextureNames;

// Names the pictures kMaterialsPath lists to the host, which may decode
// them while the world is read (Host::PreparePictures). Nothing is raised
// here: a fault in the file is said by LoadMaterials.
void PreparePictures();

// Reads kMaterialsPath when it is there, after LoadWorld: the whole file
// and every picture it names are checked and decoded before anything
// changes, so a fault (a run past the world's triangles, a picture too
// large) is a run-time error naming the file and line, and nothing is
// drawn with half of it. Without the file, Loaded is empty. The world's
// start (world_start::LoadStart) is read first, with the same care.
void LoadMaterials();

// The texture objects of Loaded's pictures in the current GL context; no
// GL call at all without pictures.
void CreateTextures();

// Binds the texture of `picture` (from 0) for `filter` (0 nearest, 1
// linear, 2 mipmapped), filling it from the picture the first time.
void BindSlot(int picture, int filter);
// Binds a texture of one white texel, for colours.
void BindWhite();

}  // namespace world_materials
