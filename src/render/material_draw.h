// Drawing the world's triangles with the looks of data/materials.txt.
#pragma once

#include <cstddef>

#include "world/world.h"

namespace material_draw {

// Draws the first `count` of `triangles` as the world draws them, each run
// of world_materials::Loaded with its own look. The world's picture is
// bound and the colour white on entry, and so again on return.
void DrawTriangles(const OGLUtils::WorldTriangle* triangles, long long count);

// True when the loaded looks give some triangles a colour at each corner.
// Such a frame sends a colour with every corner of every triangle, the
// title's included (its solids then carry white), so that one vertex
// layout serves the whole frame: a software renderer builds its triangle
// setup for each layout it meets, some 4 ms at a start-up.
bool ColoursAtCorners();

}  // namespace material_draw
