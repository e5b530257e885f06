// One frame: the world from the player's eye, then the floating title.
#pragma once

#include "base/values.h"

namespace GLDraw {

base::Bool16 RenderFrame();  // always true

}  // namespace GLDraw
