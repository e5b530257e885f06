// Where an imported model stands in the world: a uniform scale and an
// offset, chosen by default so that the first view shows the whole model
// clear of the title.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "world/first_view.h"
#include "world/world.h"

namespace quorvale_import {

struct Bounds {
  std::array<double, 3> min{}, max{};
};
Bounds BoundsOf(const std::vector<OGLUtils::WorldTriangle>& triangles);

// Where the player stands (its feet, on the ground) and the bearing it
// faces, in degrees to the left of -z: the first view is seen from here.
struct StartPoint {
  double x = FirstView::kStartX, z = FirstView::kStartZ;
  double facing = FirstView::kFacingDegrees;
};

// world = scale * model + offset, for every corner. `start` is set when
// the model needs the player to start elsewhere than every world's start.
struct Placement {
  double scale = 1;
  std::array<double, 3> offset{0, 0, 0};
  std::optional<StartPoint> start;
};

// The largest side a fitted model may get, in world units.
constexpr double kFitSize = 10;

// --real-size: world units per metre. The walker's eye is 0.6 units above
// its feet, a person's eye 1.6 m above theirs.
constexpr double kUnitsPerMetre = 0.375;

// Where a world point lands in the first view, in the window's normalized
// coordinates (-1 to 1 across and up), and how far ahead of the eye it is.
struct ViewPoint {
  double x = 0, y = 0, depth = 0;
};
ViewPoint ProjectInFirstView(const std::array<double, 3>& point, const StartPoint& from = {});

// The part of the window the title's box covers in the first view:
// normalized coordinates, clipped to the window.
struct Rect {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double Area() const { return maxX > minX && maxY > minY ? (maxX - minX) * (maxY - minY) : 0; }
};
// A title partly behind the eye covers the whole window; one wholly
// behind it covers nothing.
Rect TitleRectInFirstView(const StartPoint& from = {});

// How the first view shows `triangles` (already placed): whether every
// corner is inside the window and between the clipping planes, and the
// share of the silhouette they cover that lies in the title's rectangle,
// counted on a grid of the window's pixels.
struct Seen {
  bool whole = false;
  double inTitle = 0;
};
Seen SeenInFirstView(const std::vector<OGLUtils::WorldTriangle>& triangles,
                     const StartPoint& from = {});

// The most of a model's silhouette that may lie in the title's rectangle.
constexpr double kMostInTitle = 0.1;

// The placement of `model` (in its own units, y up). With `offset` the
// scale (given, or the fitted one) is applied and the model moved by X
// and Z, its lowest point set at height Y. Otherwise it is set on the
// ground ahead of the player where the first view shows all of it, with at
// most kMostInTitle of it behind the title's rectangle: at `scale` when
// given, else at the largest size up to kFitSize across that allows. A
// given scale too large to stand so from the usual start moves the start:
// to the nearest spot, keeping the bearing, from which the model can be
// set whole in view and clear of the title. Where there is none, the model
// is set wholly ahead of the player and inside the far clipping plane
// where it can be; where it cannot, throws ImportError saying why.
Placement PlaceInView(const std::vector<OGLUtils::WorldTriangle>& model,
                      std::optional<double> scale, std::optional<std::array<double, 3>> offset);

// Applies `placement`; throws ImportError when a corner then lies beyond
// single precision (only a huge --scale or --offset can do that).
void Apply(const Placement& placement, std::vector<OGLUtils::WorldTriangle>& triangles);

}  // namespace quorvale_import
