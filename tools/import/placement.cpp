#include "placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "import_error.h"
#include "world/first_view.h"

namespace quorvale_import {
namespace {

using Point = std::array<double, 3>;
constexpr double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Kept inside the window by this much, so that no corner touches an edge.
constexpr double kEdge = 0.96;

// The player's bearing as a direction on the ground: 0 degrees faces -z,
// positive bearings turn left (towards -x).
Point Ahead(const StartPoint& from, double degreesLeft) {
  const double a = Radians(from.facing + degreesLeft);
  return {-std::sin(a), 0, -std::cos(a)};
}

struct Box {
  Point min, max;
};

// The box's corners in view; false when one lies behind the near plane
// (`farthest` then says whether all do).
bool ProjectBox(const StartPoint& from, const Box& b, Rect& rect, double& nearest,
                double& farthest) {
  rect = {1e300, 1e300, -1e300, -1e300};
  bool ahead = true;
  nearest = 1e300;
  farthest = -1e300;
  for (int i = 0; i < 8; ++i) {
    Point p{i & 1 ? b.max[0] : b.min[0], i & 2 ? b.max[1] : b.min[1], i & 4 ? b.max[2] : b.min[2]};
    ViewPoint v = ProjectInFirstView(p, from);
    nearest = std::min(nearest, v.depth);
    farthest = std::max(farthest, v.depth);
    if (v.depth <= FirstView::kNearPlane) {
      ahead = false;
      continue;
    }
    rect.minX = std::min(rect.minX, v.x);
    rect.maxX = std::max(rect.maxX, v.x);
    rect.minY = std::min(rect.minY, v.y);
    rect.maxY = std::max(rect.maxY, v.y);
  }
  return ahead;
}

double Overlap(const Rect& a, const Rect& b) {
  Rect both{std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
            std::min(a.maxY, b.maxY)};
  return both.Area();
}

// What a placement must give, from strictest to least.
enum class Need { ClearOfTitle, WholeInWindow, AheadAndNearerThanFar };

// Where a box of `size` stands with its footprint's centre `distance`
// ahead of the player, `degreesLeft` off its bearing, on the ground.
Box BoxAt(const StartPoint& from, const Point& size, double distance, double degreesLeft) {
  Point dir = Ahead(from, degreesLeft);
  Point c{from.x + dir[0] * distance, 0, from.z + dir[2] * distance};
  return {{c[0] - size[0] / 2, 0, c[2] - size[2] / 2}, {c[0] + size[0] / 2, size[1], c[2] + size[2] / 2}};
}

// How well a box so placed meets `need` (larger is better: its apparent
// size), or a negative number when it does not.
double Score(const StartPoint& from, const Box& box, Need need, double mostInTitle,
             const Rect& title) {
  Rect r;
  double nearest, farthest;
  if (!ProjectBox(from, box, r, nearest, farthest) || farthest >= FirstView::kFarPlane * 0.98) return -1;
  const double seen = std::max(r.Area(), 1e-12);
  if (need == Need::AheadAndNearerThanFar) return 1 / nearest;
  const bool inside = r.minX >= -kEdge && r.maxX <= kEdge && r.minY >= -kEdge && r.maxY <= kEdge;
  if (!inside) return -1;
  if (need == Need::ClearOfTitle && Overlap(r, title) > mostInTitle * seen) return -1;
  return seen;
}

struct Spot {
  double distance = 0, degreesLeft = 0, score = -1;
};

// The best spot for a box of `size`: bearings across the field, distances
// from the player to the far plane.
Spot BestSpot(const StartPoint& from, const Point& size, Need need, double mostInTitle,
              const Rect& title) {
  Spot best;
  for (int b = -8; b <= 8; ++b)
    for (double d = 0.5; d < FirstView::kFarPlane; d *= 1.04) {
      double s = Score(from, BoxAt(from, size, d, b * 2.5), need, mostInTitle, title);
      if (s > best.score * 1.0001) best = {d, b * 2.5, s};
    }
  return best;
}

Point Scaled(const Bounds& b, double scale) {
  return {(b.max[0] - b.min[0]) * scale, (b.max[1] - b.min[1]) * scale,
          (b.max[2] - b.min[2]) * scale};
}

Placement At(const Bounds& model, double scale, const Spot& spot, const StartPoint& from = {}) {
  Point size = Scaled(model, scale);
  Box box = BoxAt(from, size, spot.distance, spot.degreesLeft);
  Placement p;
  p.scale = scale;
  // 0 - y rather than -y: a model already on the ground gets +0, not -0.
  p.offset = {box.min[0] - model.min[0] * scale, 0.0 - model.min[1] * scale,
              box.min[2] - model.min[2] * scale};
  return p;
}

std::vector<OGLUtils::WorldTriangle> Placed(std::vector<OGLUtils::WorldTriangle> triangles,
                                            const Placement& p) {
  Apply(p, triangles);
  return triangles;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// The starts a large model may move the player to, nearest the usual one
// first: stepped sideways and back or forward along its bearing, which is
// kept, and written to a thousandth, as the world's start file holds them.
std::vector<StartPoint> StartsByDistance() {
  const StartPoint usual;
  const double a = Radians(usual.facing);
  const Point ahead{-std::sin(a), 0, -std::cos(a)}, right{std::cos(a), 0, -std::sin(a)};
  std::vector<std::pair<double, StartPoint>> starts;
  constexpr double kStep = 1.5;
  for (int side = -20; side <= 20; ++side)
    for (int back = -4; back <= 16; ++back) {
      if (side == 0 && back == 0) continue;
      const double s = side * kStep, b = back * kStep;
      StartPoint p = usual;
      p.x = std::round((usual.x + s * right[0] - b * ahead[0]) * 1000) / 1000;
      p.z = std::round((usual.z + s * right[2] - b * ahead[2]) * 1000) / 1000;
      starts.push_back({s * s + b * b, p});
    }
  std::stable_sort(starts.begin(), starts.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  std::vector<StartPoint> out;
  for (const auto& [distance, p] : starts) out.push_back(p);
  return out;
}

// The model at `scale` whole in view from `from` with at most
// kMostInTitle of its silhouette behind the title, when it can stand so.
// The box's rectangle in view stands for the silhouette while searching;
// the silhouette itself is checked at the end, and where it lies more in
// the title than the box's did, the search asks the box for less, down to
// none (the silhouette lies within its box's rectangle).
std::optional<Placement> ClearFrom(const std::vector<OGLUtils::WorldTriangle>& triangles,
                                   const Bounds& model, double scale, const StartPoint& from) {
  const Rect title = TitleRectInFirstView(from);
  for (double most : {kMostInTitle, kMostInTitle / 3, 0.0}) {
    const Spot best = BestSpot(from, Scaled(model, scale), Need::ClearOfTitle, most, title);
    if (best.score <= 0) return std::nullopt;
    Placement p = At(model, scale, best, from);
    if (SeenInFirstView(Placed(triangles, p), from).inTitle <= kMostInTitle) return p;
  }
  return std::nullopt;
}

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

// The camera as the frame sets it: glRotatef(pitch, x) after
// glRotatef(360 - bearing, y) and the eye's translation, then
// gluPerspective over the window's opening size.
ViewPoint ProjectInFirstView(const Point& p, const StartPoint& from) {
  const double x = p[0] - from.x;
  const double y = p[1] - FirstView::kStartY - FirstView::kEyeHeight;
  const double z = p[2] - from.z;
  const double yaw = Radians(360.0 - from.facing);
  const double pitch = Radians(FirstView::kPitchDegrees);
  const double x1 = x * std::cos(yaw) + z * std::sin(yaw);
  const double z1 = -x * std::sin(yaw) + z * std::cos(yaw);
  const double y2 = y * std::cos(pitch) - z1 * std::sin(pitch);
  const double z2 = y * std::sin(pitch) + z1 * std::cos(pitch);
  const double f = 1 / std::tan(Radians(FirstView::kFieldOfViewDegrees / 2));
  const double aspect = static_cast<double>(FirstView::kWindowWidth) / FirstView::kWindowHeight;
  return {f / aspect * x1 / -z2, f * y2 / -z2, -z2};
}

Rect TitleRectInFirstView(const StartPoint& from) {
  Box title{{FirstView::kTitleMinX, FirstView::kTitleMinY, FirstView::kTitleMinZ},
            {FirstView::kTitleMaxX, FirstView::kTitleMaxY, FirstView::kTitleMaxZ}};
  Rect r;
  double nearest, farthest;
  if (!ProjectBox(from, title, r, nearest, farthest))
    return farthest <= FirstView::kNearPlane ? Rect{} : Rect{-1, -1, 1, 1};
  return {std::max(r.minX, -1.0), std::max(r.minY, -1.0), std::min(r.maxX, 1.0), std::min(r.maxY, 1.0)};
}

Seen SeenInFirstView(const std::vector<OGLUtils::WorldTriangle>& triangles,
                     const StartPoint& from) {
  Seen seen;
  seen.whole = true;
  const int w = FirstView::kWindowWidth, h = FirstView::kWindowHeight;
  std::vector<unsigned char> covered(static_cast<std::size_t>(w) * h, 0);
  for (const auto& t : triangles) {
    double px[3], py[3];
    bool ahead = true;
    for (int c = 0; c < 3; ++c) {
      ViewPoint v = ProjectInFirstView({t.Corners[c].x, t.Corners[c].y, t.Corners[c].z}, from);
      if (std::fabs(v.x) > 1 || std::fabs(v.y) > 1 || v.depth <= FirstView::kNearPlane ||
          v.depth >= FirstView::kFarPlane)
        seen.whole = false;
      ahead = ahead && v.depth > FirstView::kNearPlane;
      px[c] = (v.x + 1) / 2 * w;  // pixels, from the left
      py[c] = (1 - v.y) / 2 * h;  // pixels, from the top
    }
    if (!ahead) continue;
    // The pixels whose centres the triangle covers.
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (area == 0) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
    int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
    int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        bool in = true;
        for (int e = 0; e < 3 && in; ++e) {
          const int a = e, b = (e + 1) % 3;
          double edge = (px[b] - px[a]) * (cy - py[a]) - (cx - px[a]) * (py[b] - py[a]);
          in = area > 0 ? edge >= 0 : edge <= 0;
        }
        if (in) covered[static_cast<std::size_t>(y) * w + x] = 1;
      }
  }
  const Rect title = TitleRectInFirstView(from);
  long all = 0, inTitle = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!covered[static_cast<std::size_t>(y) * w + x]) continue;
      ++all;
      const double nx = (x + 0.5) / w * 2 - 1, ny = 1 - (y + 0.5) / h * 2;
      if (nx >= title.minX && nx <= title.maxX && ny >= title.minY && ny <= title.maxY) ++inTitle;
    }
  seen.inTitle = all > 0 ? static_cast<double>(inTitle) / all : 0;
  return seen;
}

Placement PlaceInView(const std::vector<OGLUtils::WorldTriangle>& triangles,
                      std::optional<double> scale, std::optional<std::array<double, 3>> offset) {
  const Bounds model = BoundsOf(triangles);
  const double largest = std::max({model.max[0] - model.min[0], model.max[1] - model.min[1],
                                   model.max[2] - model.min[2]});
  // A model with no extent (all corners in one point) keeps its size.
  const double fitted = largest > 0 ? kFitSize / largest : 1;
  if (offset) {
    Placement p;
    p.scale = scale.value_or(fitted);
    p.offset = {(*offset)[0], (*offset)[1] - model.min[1] * p.scale, (*offset)[2]};
    return p;
  }
  if (scale) {
    // At a given size: from the usual start, else from the nearest start
    // that shows it whole and clear of the title. The view from a start is
    // the same wherever it stands, so a model that cannot be whole in the
    // window from the usual one cannot from any.
    if (std::optional<Placement> p = ClearFrom(triangles, model, *scale, StartPoint{})) return *p;
    const Point size = Scaled(model, *scale);
    if (BestSpot(StartPoint{}, size, Need::WholeInWindow, 0, Rect{}).score > 0)
      for (const StartPoint& from : StartsByDistance())
        if (std::optional<Placement> p = ClearFrom(triangles, model, *scale, from)) {
          p->start = from;
          return *p;
        }
  } else {
    const Rect title = TitleRectInFirstView();
    // As in ClearFrom, with the size searched for as well.
    for (double most : {kMostInTitle, kMostInTitle / 3, 0.0}) {
      Spot best;
      double bestScale = 0;
      // The size, up to kFitSize across, that looks largest in its best
      // spot; a smaller size must look clearly larger to win, so that of
      // near equals the model stays large in the world.
      for (double size = fitted; size > fitted * 1e-4; size *= 0.85) {
        Spot at = BestSpot(StartPoint{}, Scaled(model, size), Need::ClearOfTitle, most, title);
        if (at.score > 0 && at.score > best.score * 1.05) {
          best = at;
          bestScale = size;
        }
      }
      if (best.score <= 0) break;
      Placement p = At(model, bestScale, best);
      if (SeenInFirstView(Placed(triangles, p)).inTitle <= kMostInTitle) return p;
    }
  }
  if (!scale) {
    // Only a model too thin to be seen at all gets here: it is set where
    // it would stand, ahead of the player.
    Spot spot = BestSpot(StartPoint{}, Scaled(model, fitted), Need::WholeInWindow, 0, Rect{});
    if (spot.score > 0) return At(model, fitted, spot);
    return At(model, fitted, Spot{10, 0, 1});
  }
  // A given scale: in the window if it fits, else at least ahead and
  // nearer than the far plane.
  for (Need need : {Need::WholeInWindow, Need::AheadAndNearerThanFar}) {
    Spot spot = BestSpot(StartPoint{}, Scaled(model, *scale), need, 0, Rect{});
    if (spot.score > 0) return At(model, *scale, spot);
  }
  const Point size = Scaled(model, *scale);
  throw ImportError("at scale " + Number(*scale) + " the model is " + Number(size[0]) + " x " +
                    Number(size[1]) + " x " + Number(size[2]) +
                    " units, too large to stand ahead of the player nearer than the far "
                    "clipping plane (" + Number(FirstView::kFarPlane) +
                    " units); a smaller --scale, or --offset to place it yourself");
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
