// Reading a model with Assimp into world triangles in the model's own
// units, turned so that +y is up, with every node's transform applied.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "world/world.h"

namespace quorvale_import {

struct Model {
  std::vector<OGLUtils::WorldTriangle> triangles;
  // Triangles left out because a corner's position is not a finite
  // single-precision number once transformed.
  std::size_t unusable = 0;
};

// More than this many triangles (after instancing) is refused rather than
// held in memory: about 600 MB of corners.
constexpr std::size_t kMaxModelTriangles = 10'000'000;

// Reads `path`. Points and lines are dropped, polygons triangulated, and u,
// v taken from the first texture-coordinate set (0 0 where there is none).
// Throws ImportError naming the file when it cannot be read or holds no
// triangles.
Model ReadModel(const std::filesystem::path& path);

}  // namespace quorvale_import
