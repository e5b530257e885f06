// Drawing the world's triangles with the looks of data/materials.txt.
#pragma once

#include <cstddef>

#include "world/world.h"

namespace material_draw {

// Draws the first `count` of `triangles` as the world draws them, each run
// of world_materials::Loaded with its own look. The world's picture is
// bound and the colour white on entry, and so again on return.
void DrawTriangles(const OGLUtils::WorldTriangle* triangles, long long count);

}  // namespace material_draw
