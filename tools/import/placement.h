// Where an imported model stands in the world: a uniform scale and an
// offset, chosen by default so that the first view shows the whole model.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "world/world.h"

namespace quorvale_import {

struct Bounds {
  std::array<double, 3> min{}, max{};
};
Bounds BoundsOf(const std::vector<OGLUtils::WorldTriangle>& triangles);

// world = scale * model + offset, for every corner.
struct Placement {
  double scale = 1;
  std::array<double, 3> offset{0, 0, 0};
};

// The largest side of the default placement, in world units.
constexpr double kFitSize = 10;

// The default: scaled so its largest side is kFitSize (or by `scale` when
// given), lowest point on y = 0, centred on the line of sight from the
// player's start and far enough along it that the whole box lies inside the
// first view. `offset`, when given, replaces the offset chosen.
Placement PlaceInView(const Bounds& model, std::optional<double> scale,
                      std::optional<std::array<double, 3>> offset);

// Applies `placement`; throws ImportError when a corner then lies beyond
// single precision (only a huge --scale or --offset can do that).
void Apply(const Placement& placement, std::vector<OGLUtils::WorldTriangle>& triangles);

}  // namespace quorvale_import
