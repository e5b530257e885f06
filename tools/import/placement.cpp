#include "placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "import_error.h"
#include "world/first_view.h"

namespace quorvale_import {
namespace {

// The first view, as the game sets it up. The window is wider than tall,
// so the vertical field is the narrower one.
constexpr double kStartX = FirstView::kStartX, kStartZ = FirstView::kStartZ;
constexpr double kEyeHeight = FirstView::kEyeHeight;
constexpr double kFacingDegrees = FirstView::kFacingDegrees;
constexpr double kPitchUpDegrees = -FirstView::kPitchDegrees;
constexpr double kHalfFieldDegrees = FirstView::kFieldOfViewDegrees / 2;
// A little room between the model and the edges of the picture.
constexpr double kMargin = 1.05;

constexpr double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

Bounds BoundsOf(const std::vector<OGLUtils::WorldTriangle>& triangles) {
  Bounds b;
  b.min.fill(std::numeric_limits<double>::infinity());
  b.max.fill(-std::numeric_limits<double>::infinity());
  for (const auto& t : triangles)
    for (const auto& c : t.Corners) {
      const double p[3] = {c.x, c.y, c.z};
      for (int i = 0; i < 3; ++i) {
        b.min[i] = std::min(b.min[i], p[i]);
        b.max[i] = std::max(b.max[i], p[i]);
      }
    }
  if (triangles.empty()) b = Bounds{};
  return b;
}

Placement PlaceInView(const Bounds& model, std::optional<double> scale,
                      std::optional<std::array<double, 3>> offset) {
  Placement p;
  const double largest = std::max({model.max[0] - model.min[0], model.max[1] - model.min[1],
                                   model.max[2] - model.min[2]});
  // A model with no extent (all corners in one point) keeps its size.
  p.scale = scale ? *scale : (largest > 0 ? kFitSize / largest : 1);
  if (offset) {
    p.offset = *offset;
    return p;
  }

  double size[3], centre[3];
  for (int i = 0; i < 3; ++i) {
    size[i] = (model.max[i] - model.min[i]) * p.scale;
    centre[i] = (model.max[i] + model.min[i]) / 2 * p.scale;
  }
  const double radius = std::hypot(size[0], size[1], size[2]) / 2;
  const double height = size[1] / 2;  // of the centre, once the model stands on y = 0

  // The box's enclosing sphere, centred on the line of sight at horizontal
  // distance d, must lie inside the cone of the narrower field of view:
  // its angle off the view axis plus its angular radius stays within half
  // the field. Walk d outwards from the distance at which the sphere alone
  // would fill the field until that holds.
  const double half = Radians(kHalfFieldDegrees);
  double d = radius > 0 ? kMargin * radius / std::sin(half) : 1;
  for (int step = 0; step < 1000; ++step) {
    const double rise = height - kEyeHeight;
    const double off = std::fabs(std::atan2(rise, d) - Radians(kPitchUpDegrees));
    const double seen = std::hypot(d, rise);
    if (radius < seen && off + std::asin(radius / seen) <= half / kMargin) break;
    d *= 1.02;
  }

  const double facing = Radians(kFacingDegrees);
  const double cx = kStartX - std::sin(facing) * d;
  const double cz = kStartZ - std::cos(facing) * d;
  // 0 - y rather than -y: a model already on the ground gets +0, not -0.
  p.offset = {cx - centre[0], 0.0 - model.min[1] * p.scale, cz - centre[2]};
  return p;
}

void Apply(const Placement& placement, std::vector<OGLUtils::WorldTriangle>& triangles) {
  auto place = [&](float& value, int axis) {
    double world = placement.scale * value + placement.offset[axis];
    if (!(std::fabs(world) <= std::numeric_limits<float>::max()))
      throw ImportError("the scale and offset place the model beyond the numbers a world holds");
    value = static_cast<float>(world);
  };
  for (auto& t : triangles)
    for (auto& c : t.Corners) {
      place(c.x, 0);
      place(c.y, 1);
      place(c.z, 2);
    }
}

}  // namespace quorvale_import
