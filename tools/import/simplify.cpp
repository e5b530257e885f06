#include "simplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace quorvale_import {
namespace {

using OGLUtils::WorldTriangle;
using OGLUtils::WorldVertex;

static_assert(sizeof(WorldVertex) == 5 * sizeof(float), "corners are five packed floats");
static_assert(sizeof(WorldTriangle) == 3 * sizeof(WorldVertex), "triangles are packed corners");

// The corners welded into an indexed mesh: corners equal in their first
// `compared` bytes (the position, or the position with u, v) become one
// vertex. The simplifier can only collapse edges between shared vertices.
struct Indexed {
  std::vector<WorldVertex> vertices;
  std::vector<unsigned> indices;
};

Indexed Weld(const std::vector<WorldTriangle>& triangles, std::size_t compared) {
  const std::size_t corners = triangles.size() * 3;
  const auto* flat = reinterpret_cast<const WorldVertex*>(triangles.data());
  // Corners that differ only beyond the compared bytes share the u, v of
  // one of them.
  std::vector<unsigned> remap(corners);
  std::vector<float> keys(corners * compared / sizeof(float));
  for (std::size_t i = 0; i < corners; ++i)
    std::memcpy(&keys[i * compared / sizeof(float)], &flat[i], compared);
  Indexed mesh;
  std::size_t unique =
      meshopt_generateVertexRemap(remap.data(), nullptr, corners, keys.data(), corners, compared);
  mesh.vertices.resize(unique);
  meshopt_remapVertexBuffer(mesh.vertices.data(), flat, corners, sizeof(WorldVertex), remap.data());
  mesh.indices = std::move(remap);
  return mesh;
}

std::vector<WorldTriangle> Triangles(const Indexed& mesh, const std::vector<unsigned>& indices) {
  std::vector<WorldTriangle> out(indices.size() / 3);
  for (std::size_t t = 0; t < out.size(); ++t)
    for (int c = 0; c < 3; ++c) out[t].Corners[c] = mesh.vertices[indices[3 * t + c]];
  return out;
}

// Collapses edges while the error allows; with an error bound of the
// model's whole size it stops only at the target or where the topology
// (borders, seams) forbids any further collapse.
std::vector<unsigned> Collapse(const Indexed& mesh, std::size_t limit) {
  std::vector<unsigned> out(mesh.indices.size());
  std::size_t n = meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(),
                                   &mesh.vertices[0].x, mesh.vertices.size(), sizeof(WorldVertex),
                                   limit * 3, 1.0f);
  out.resize(n);
  return out;
}

}  // namespace

namespace {

// Flat: its height over the longest side is below what single precision
// tells apart along that side.
bool Flat(const WorldTriangle& t) {
  double p[3][3];
  for (int c = 0; c < 3; ++c) {
    p[c][0] = t.Corners[c].x;
    p[c][1] = t.Corners[c].y;
    p[c][2] = t.Corners[c].z;
  }
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = p[1][i] - p[0][i];
    v[i] = p[2][i] - p[0][i];
  }
  const double twiceArea = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                      u[0] * v[1] - u[1] * v[0]);
  double longest = 0;
  for (int e = 0; e < 3; ++e) {
    const double* a = p[e];
    const double* b = p[(e + 1) % 3];
    longest = std::max(longest, std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
  }
  return !(twiceArea > longest * longest * 1e-7);
}

}  // namespace

std::size_t DropFlatAndRepeated(std::vector<WorldTriangle>& triangles, std::vector<bool>* kept) {
  using Corner = std::array<float, 3>;
  struct Key {
    std::array<Corner, 3> corners;  // in sorted order
    std::size_t index;
  };
  std::vector<Key> keys;
  keys.reserve(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (Flat(triangles[i])) continue;
    Key k{{}, i};
    for (int c = 0; c < 3; ++c)
      k.corners[c] = {triangles[i].Corners[c].x, triangles[i].Corners[c].y, triangles[i].Corners[c].z};
    std::sort(k.corners.begin(), k.corners.end());
    keys.push_back(k);
  }
  // Of each set of equal corners the first in the file is kept.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.corners != b.corners ? a.corners < b.corners : a.index < b.index;
  });
  std::vector<bool> keep(triangles.size(), false);
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (i == 0 || keys[i].corners != keys[i - 1].corners) keep[keys[i].index] = true;
  std::size_t count = 0;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (keep[i]) triangles[count++] = triangles[i];
  const std::size_t dropped = triangles.size() - count;
  triangles.resize(count);
  if (kept != nullptr) *kept = std::move(keep);
  return dropped;
}

namespace {

double TwiceArea(const WorldTriangle& t) {
  const WorldVertex &a = t.Corners[0], &b = t.Corners[1], &c = t.Corners[2];
  const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
  const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
  return std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
}

// Clustering on a grid, at the finest grid that meets `limit`: the count
// it leaves falls by leaps as the grid coarsens (on a soup of large
// triangles from thousands to none), so the target is searched for
// rather than lowered step by step. Empty when no grid keeps any.
std::vector<unsigned> Cluster(const Indexed& mesh, std::size_t limit) {
  std::vector<unsigned> out(mesh.indices.size()), best;
  std::size_t low = 1, high = limit;
  while (low <= high) {
    const std::size_t target = low + (high - low) / 2;
    const std::size_t n = meshopt_simplifySloppy(out.data(), mesh.indices.data(), mesh.indices.size(),
                                                 &mesh.vertices[0].x, mesh.vertices.size(),
                                                 sizeof(WorldVertex), target * 3, 1.0f);
    if (n / 3 <= limit) {
      if (n > best.size()) best.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
      if (n / 3 == limit) break;
      low = target + 1;
    } else {
      high = target - 1;
    }
  }
  return best;
}

// The `limit` largest of `triangles`, in the order they came.
std::vector<WorldTriangle> Largest(const std::vector<WorldTriangle>& triangles, std::size_t limit) {
  std::vector<std::size_t> order(triangles.size());
  std::vector<double> area(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    order[i] = i;
    area[i] = TwiceArea(triangles[i]);
  }
  // Larger first, and of equal ones the earlier: one order, whatever the
  // selection's own.
  std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(limit), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return area[a] != area[b] ? area[a] > area[b] : a < b;
                   });
  order.resize(limit);
  std::sort(order.begin(), order.end());
  std::vector<WorldTriangle> out;
  out.reserve(limit);
  for (std::size_t i : order) out.push_back(triangles[i]);
  return out;
}

}  // namespace

std::vector<WorldTriangle> Simplify(const std::vector<WorldTriangle>& triangles, std::size_t limit,
                                    Simplified* how) {
  limit = std::max<std::size_t>(limit, 1);
  Simplified done = Simplified::No;
  if (how == nullptr) how = &done;
  *how = Simplified::No;
  if (triangles.size() <= limit) return triangles;

  // First keep u, v seams intact; if they hold too many edges in place,
  // weld by position alone (the picture's texture coordinates then come
  // from one side of each seam).
  *how = Simplified::Collapsed;
  std::size_t seamed = 0;  // vertices welded with u, v
  for (std::size_t compared : {sizeof(WorldVertex), 3 * sizeof(float)}) {
    Indexed mesh = Weld(triangles, compared);
    // Without seams the second weld is the first: a model with no u, v of
    // its own (STL) would collapse the same way twice.
    if (compared != sizeof(WorldVertex) && mesh.vertices.size() == seamed) break;
    seamed = mesh.vertices.size();
    std::vector<unsigned> kept = Collapse(mesh, limit);
    if (!kept.empty() && kept.size() / 3 <= limit) return Triangles(mesh, kept);
  }
  // Triangles that share no edge, or share each with many others, cannot
  // collapse: cluster their corners on a grid, which keeps what stays
  // connected.
  Indexed mesh = Weld(triangles, 3 * sizeof(float));
  std::vector<unsigned> kept = Cluster(mesh, limit);
  if (kept.size() / 3 >= (limit + 1) / 2) {
    *how = Simplified::Clustered;
    return Triangles(mesh, kept);
  }
  // The grid leaves too little of them (on a soup of large triangles,
  // nothing): the largest keep the most of what is seen.
  *how = Simplified::Largest;
  return Largest(triangles, limit);
}

std::string SimplifiedWords(Simplified how, std::size_t from, std::size_t kept) {
  switch (how) {
    case Simplified::Clustered:
      return "its " + std::to_string(from) +
             " triangles share too few edges to be simplified keeping their shape; their corners "
             "were merged on a grid instead, a coarser simplification that keeps " +
             std::to_string(kept);
    case Simplified::Largest:
      return "its " + std::to_string(from) +
             " triangles share too few edges to be simplified; the " + std::to_string(kept) +
             " largest are kept as they are and the rest left out";
    case Simplified::No:
    case Simplified::Collapsed:
      break;
  }
  return {};
}

}  // namespace quorvale_import
