// Bringing a model down to the number of triangles a world holds, keeping
// its shape.
#pragma once

#include <cstddef>
#include <vector>

#include "world/world.h"

namespace quorvale_import {

// A world holds at most this many triangles.
constexpr std::size_t kWorldTriangleLimit = 32767;

// Leaves out triangles of no area (corners in a line to single precision)
// and repeats of a triangle already kept (the same three corners in any
// order, as a face drawn from both sides is), before they are counted or
// simplified. Returns how many were left out.
std::size_t DropFlatAndRepeated(std::vector<OGLUtils::WorldTriangle>& triangles);

// `triangles` with at most `limit` of them (limit >= 1): unchanged when
// they are that few already, otherwise simplified with meshoptimizer.
std::vector<OGLUtils::WorldTriangle> Simplify(const std::vector<OGLUtils::WorldTriangle>& triangles,
                                              std::size_t limit);

}  // namespace quorvale_import
