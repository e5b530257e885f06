#include "floor.h"

#include <algorithm>

namespace quorvale_import {

std::vector<OGLUtils::WorldTriangle> FloorUnder(const Bounds& placed, const StartPoint& start) {
  const double sx = placed.max[0] - placed.min[0], sz = placed.max[2] - placed.min[2];
  const double margin = std::max({sx, sz, 5.0});
  const double largest = std::max({sx, sz, placed.max[1] - placed.min[1]});
  double x0 = std::min(placed.min[0] - margin, start.x - 2);
  double x1 = std::max(placed.max[0] + margin, start.x + 2);
  double z0 = std::min(placed.min[2] - margin, start.z - 2);
  double z1 = std::max(placed.max[2] + margin, start.z + 2);
  const float y = static_cast<float>(placed.min[1] - largest * 1e-3);
  // The picture's coordinates are made by the program, not read: u, v as
  // the plain ground plan.
  auto corner = [&](double x, double z) {
    return OGLUtils::WorldVertex{static_cast<float>(x), y, static_cast<float>(z),
                                 static_cast<float>(x), static_cast<float>(z)};
  };
  // Wound counter-clockwise seen from above, as the model's own faces.
  OGLUtils::WorldTriangle a{{corner(x0, z0), corner(x0, z1), corner(x1, z1)}};
  OGLUtils::WorldTriangle b{{corner(x0, z0), corner(x1, z1), corner(x1, z0)}};
  return {a, b};
}

}  // namespace quorvale_import
