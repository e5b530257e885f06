// Measures the importer's tests take of a world read back: corners as
// points, bounding boxes, and where a point lands in the first picture.
#pragma once

#include <array>
#include <vector>

#include "world/world.h"

namespace import_fixtures {

using Point = std::array<double, 3>;

Point At(const OGLUtils::WorldVertex& v);

struct Box {
  Point min{1e300, 1e300, 1e300}, max{-1e300, -1e300, -1e300};
  double Side(int axis) const { return max[axis] - min[axis]; }
};
Box BoxOf(const std::vector<OGLUtils::WorldTriangle>& triangles);

// Where a world point lands in the first picture, worked out here from the
// camera as the frame draws it (the eye at (3.5, 0.6, 6.3), turned by
// glRotatef(pitch -5.5, x) after glRotatef(360 - 25, y), then
// gluPerspective(45, 484 / 448, 0.1, 100)), to hold the importer's own
// projection against. In view when both coordinates lie within -1..1 and
// the depth between the planes.
struct Seen {
  double x, y, depth;
  bool InView() const;
};
Seen Projected(const Point& p);

}  // namespace import_fixtures
