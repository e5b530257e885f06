/*
 * Reduces triangles to an axis-aligned box and projects a world point by plain trigonometry, so
 * expected values come from arithmetic alone.
 */
#include "world_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace import_fixtures {

Point At(const OGLUtils::WorldVertex& v) { return {v.x, v.y, v.z}; }

Box BoxOf(const std::vector<OGLUtils::WorldTriangle>& triangles) {
  // An empty list leaves the box inverted, with min at 1e300 and max at -1e300, so Side comes out
  // negative.
  Box b;
  for (const auto& t : triangles)
    for (const auto& c : t.Corners)
      for (int i = 0; i < 3; ++i) {
        b.min[i] = std::min(b.min[i], At(c)[i]);
        b.max[i] = std::max(b.max[i], At(c)[i]);
      }
  return b;
}

bool Seen::InView() const {
  return std::fabs(x) <= 1 && std::fabs(y) <= 1 && depth > 0.1 && depth < 100;
}

Seen Projected(const Point& p) {
  auto rad = [](double d) { return d * std::numbers::pi / 180; };
  double x = p[0] - 3.5, y = p[1] - 0.6, z = p[2] - 6.3;
  double yaw = rad(360 - 25), pitch = rad(-5.5);
  // Yaw comes before pitch because the pitch step needs the already turned z1.
  double x1 = x * std::cos(yaw) + z * std::sin(yaw);
  double z1 = -x * std::sin(yaw) + z * std::cos(yaw);
  double y2 = y * std::cos(pitch) - z1 * std::sin(pitch);
  double z2 = y * std::sin(pitch) + z1 * std::cos(pitch);
  double f = 1 / std::tan(rad(22.5)), aspect = 484.0 / 448.0;
  return {f / aspect * x1 / -z2, f * y2 / -z2, -z2};
}

}  // namespace import_fixtures
