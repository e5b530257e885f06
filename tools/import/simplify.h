// Bringing a model down to the number of triangles a world holds, keeping
// its shape.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "world/world.h"

namespace quorvale_import {

// A world holds at most this many triangles.
constexpr std::size_t kWorldTriangleLimit = 32767;

// Leaves out triangles of no area (corners in a line to single precision)
// and repeats of a triangle already kept (the same three corners in any
// order, as a face drawn from both sides is), before they are counted or
// simplified. Returns how many were left out; `kept`, where asked for, says
// of each triangle given whether it was kept.
std::size_t DropFlatAndRepeated(std::vector<OGLUtils::WorldTriangle>& triangles,
                                std::vector<bool>* kept = nullptr);

// How a model was brought down to the limit, from the finest to the
// coarsest; a model simplified in parts is as coarse as its coarsest.
enum class Simplified {
  No,         // it was within the limit
  Collapsed,  // edges collapsed, keeping the shape
  Clustered,  // corners merged on a grid, coarser but still connected
  Largest,    // the largest triangles kept as they are, the rest left out
};

// `triangles` with at most `limit` of them (limit >= 1): unchanged when
// they are that few already, otherwise simplified with meshoptimizer. A
// soup of loose or tangled triangles (corners shared by many of them
// across non-manifold edges) collapses hardly at all and may cluster to
// nothing: when clustering keeps fewer than half of `limit`, the `limit`
// largest triangles are kept instead, in the order they came. Never empty
// when `triangles` is not. Says in `how` which was done.
std::vector<OGLUtils::WorldTriangle> Simplify(const std::vector<OGLUtils::WorldTriangle>& triangles,
                                              std::size_t limit, Simplified* how = nullptr);

// The importer's own words for `how`, for a model of `from` triangles
// brought to `kept`: empty for No and Collapsed, which the line it prints
// says already ("simplified from N").
std::string SimplifiedWords(Simplified how, std::size_t from, std::size_t kept);

}  // namespace quorvale_import
