// The level floor under a placed model: two triangles at its lowest point,
// reaching well past its footprint and under the player's start.
#pragma once

#include <vector>

#include "placement.h"
#include "world/world.h"

namespace quorvale_import {

inline constexpr std::size_t kFloorTriangles = 2;

// The floor for `placed` (world coordinates): a rectangle at the lowest
// point, a little below it (a thousandth of the model's size) so that a
// flat bottom does not flicker against it, covering the footprint with as
// much again on every side (at least 5 units) and the player's start.
std::vector<OGLUtils::WorldTriangle> FloorUnder(const Bounds& placed, const StartPoint& start = {});

}  // namespace quorvale_import
