// Where an import sets the model, as its options ask: fitted ahead of the
// player, at a given or declared scale, moved by an offset or left as it
// is, with a floor under it.
#pragma once

#include <cstddef>
#include <vector>

#include "command_line.h"
#include "placement.h"
#include "world/world.h"

namespace quorvale_import {

// Places `triangles` (the model's, y up, in its units of `metresPerUnit`)
// and adds the floor when `floor`; returns the placement. `kept` is then
// the number of the model's own triangles, before the floor's. Throws
// ImportError naming the model.
Placement PlaceAsAsked(const Options& options, double metresPerUnit, bool floor,
                       std::vector<OGLUtils::WorldTriangle>& triangles, std::size_t& kept);

}  // namespace quorvale_import
