// A model's triangles and their looks kept together through what the
// importer does to the triangles: leaving out flat and repeated ones,
// simplifying, and grouping them by look so that each look is one run.
#pragma once

#include <cstddef>
#include <vector>

#include "looks.h"
#include "simplify.h"
#include "world/world.h"

namespace quorvale_import {

// DropFlatAndRepeated, with `looks` following the triangles kept.
std::size_t DropFlatAndRepeatedWithLooks(std::vector<OGLUtils::WorldTriangle>& triangles,
                                         ModelLooks& looks);

// Simplify to at most `limit`, grouped by look (in the order of the
// looks): without looks, exactly Simplify. Each look is simplified on its
// own, with its share of `limit`; corner colours follow the corners kept.
// `how` is the coarsest way any look was simplified.
std::vector<OGLUtils::WorldTriangle> SimplifyWithLooks(
    const std::vector<OGLUtils::WorldTriangle>& triangles, ModelLooks& looks, std::size_t limit,
    Simplified* how = nullptr);

}  // namespace quorvale_import
