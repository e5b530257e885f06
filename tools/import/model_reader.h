// Reading a model with Assimp into world triangles in the model's own
// units, turned so that +y is up, with every node's transform applied.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "looks.h"
#include "up_axis.h"
#include "world/world.h"

namespace quorvale_import {

struct Model {
  std::vector<OGLUtils::WorldTriangle> triangles;
  // Triangles left out because a corner's position is not a finite
  // single-precision number once transformed; of them, those with a
  // coordinate that is no number at all (NaN).
  std::size_t unusable = 0;
  std::size_t notANumber = 0;
  // The files the model names that were refused (outside its folder, not
  // regular files, too large) and why, when the model was read without
  // them; empty when none was.
  std::string notRead;
  // The length of one of the model's units in metres, as its format
  // declares or its field takes it.
  double metresPerUnit = 1;
  // Which axis was taken as up, and why, in words.
  std::string up;
  // Each mesh's own look, for each triangle.
  ModelLooks looks;
};

// More than this many triangles (after instancing) is refused rather than
// held in memory: about 600 MB of corners.
constexpr std::size_t kMaxModelTriangles = 10'000'000;

// Reads `path` in this process, reaching files only through a
// ConfinedIOSystem on the model's folder. Points and lines are dropped,
// polygons triangulated, animation, skin, camera and light data left out
// before Assimp checks the scene, and u, v taken from the first
// texture-coordinate set (0 0 where there is none). Throws ImportError
// naming the file when it cannot be read or holds no triangles, saying a
// known cause in plain words before Assimp's own message.
Model ReadModel(const std::filesystem::path& path, std::optional<Axis> up = std::nullopt);

// The same in a child process under the reader's limits (reader_child.h):
// a crash, a limit reached or a stall is an ImportError naming the model.
Model ReadModelConfined(const std::filesystem::path& path, std::optional<Axis> up = std::nullopt);

}  // namespace quorvale_import
