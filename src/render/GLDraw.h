// One frame: the world from the player's eye, then the floating title.
#pragma once

#include "base/values.h"
#include "world/world.h"

namespace GLDraw {

base::Bool16 RenderFrame();  // always true

// One of the world's triangles with its picture's coordinates.
void DrawTriangle(const OGLUtils::WorldTriangle& t);

}  // namespace GLDraw
