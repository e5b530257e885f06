/*
 * Keeps the per-triangle look numbers and corner colours in step with the triangle list while
 * triangles are dropped or simplified. Both functions rely on looks.of, and looks.corners when it
 * isn't empty, having one entry per triangle in the same order, and both leave it so. Dropping
 * compacts these lists in place, while simplifying rebuilds them look by look and finds colours
 * again through a hash of the corner's position.
 */
#include "triangle_looks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "simplify.h"

namespace quorvale_import {
namespace {

using OGLUtils::WorldTriangle;

std::uint64_t Hash(const void* data, std::size_t size) {
  // FNV-1a: enough to tell a model's corners apart.
  std::uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Hashes the bits of x, y and z, so only exactly equal positions match; 0.0 and -0.0 get different
// keys. That suffices because simplified triangles reuse corners copied from the input.
std::uint64_t PositionKey(const OGLUtils::WorldVertex& v) { return Hash(&v.x, 3 * sizeof(float)); }

}  // namespace

std::size_t DropFlatAndRepeatedWithLooks(std::vector<WorldTriangle>& triangles, ModelLooks& looks) {
  if (!looks.Any()) return DropFlatAndRepeated(triangles);
  std::vector<bool> kept;
  const std::size_t dropped = DropFlatAndRepeated(triangles, &kept);
  // DropFlatAndRepeated keeps the order of the triangles, so the same compaction fits here: with
  // kept 1, 0, 1, the look of triangle 2 moves to slot 1. As k never passes i, no entry is
  // overwritten before it is read.
  std::size_t k = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!kept[i]) continue;
    looks.of[k] = looks.of[i];
    if (!looks.corners.empty()) looks.corners[k] = looks.corners[i];
    ++k;
  }
  looks.of.resize(triangles.size());
  if (!looks.corners.empty()) looks.corners.resize(triangles.size());
  return dropped;
}

std::vector<WorldTriangle> SimplifyWithLooks(const std::vector<WorldTriangle>& triangles,
                                             ModelLooks& looks, std::size_t limit,
                                             Simplified* how) {
  Simplified done = Simplified::No;
  if (how == nullptr) how = &done;
  *how = Simplified::No;
  if (!looks.Any()) return Simplify(triangles, limit, how);
  const std::size_t total = triangles.size();
  std::vector<std::vector<std::size_t>> groups(looks.looks.size());
  for (std::size_t i = 0; i < total; ++i) groups[looks.of[i]].push_back(i);
  std::vector<WorldTriangle> out;
  std::vector<std::uint16_t> of;
  std::vector<std::array<std::uint8_t, 9>> corners;
  for (std::size_t look = 0; look < groups.size(); ++look) {
    const std::vector<std::size_t>& members = groups[look];
    if (members.empty()) continue;
    std::vector<WorldTriangle> group;
    group.reserve(members.size());
    for (std::size_t i : members) group.push_back(triangles[i]);
    // Each look's share of the limit, in proportion to its triangles.
    const std::size_t share =
        total <= limit ? members.size()
                       : static_cast<std::size_t>(static_cast<double>(limit) * members.size() / total);
    // Shares round down, so together they stay within the limit: of 1000 triangles with a limit of
    // 100, a look with 250 gets 25 and one with 5 gets 0. Simplify would raise a limit of 0 to 1,
    // so such a look is left out here.
    if (share == 0) continue;
    Simplified groupHow = Simplified::No;
    std::vector<WorldTriangle> kept =
        share >= group.size() ? std::move(group) : Simplify(group, share, &groupHow);
    *how = std::max(*how, groupHow);
    const bool coloured = looks.looks[look].kind == Look::Kind::Corners && !looks.corners.empty();
    // The simplifier keeps corners of the model, so each corner's colour
    // is found again by its position.
    std::unordered_map<std::uint64_t, std::array<std::uint8_t, 3>> colourAt;
    // An equal count means the group was not simplified, as Simplify returns at most share, which
    // is then below the group's size. Otherwise, where corners at one position differ in colour,
    // emplace keeps the first.
    if (coloured && kept.size() != members.size())
      for (std::size_t i : members)
        for (int c = 0; c < 3; ++c)
          colourAt.emplace(PositionKey(triangles[i].Corners[c]),
                           std::array<std::uint8_t, 3>{looks.corners[i][3 * c], looks.corners[i][3 * c + 1],
                                                       looks.corners[i][3 * c + 2]});
    for (std::size_t k = 0; k < kept.size(); ++k) {
      out.push_back(kept[k]);
      of.push_back(static_cast<std::uint16_t>(look));
      if (looks.corners.empty()) continue;
      // Looks without corner colours still add a zeroed entry, which keeps corners parallel to the
      // triangles.
      std::array<std::uint8_t, 9> rgb{};
      if (coloured && kept.size() == members.size()) {
        rgb = looks.corners[members[k]];
      } else if (coloured) {
        for (int c = 0; c < 3; ++c) {
          auto found = colourAt.find(PositionKey(kept[k].Corners[c]));
          if (found != colourAt.end()) std::memcpy(&rgb[3 * c], found->second.data(), 3);
        }
      }
      corners.push_back(rgb);
    }
  }
  // Replaced only now, because the loop reads the old lists by the input's triangle numbers.
  looks.of = std::move(of);
  looks.corners = std::move(corners);
  return out;
}

}  // namespace quorvale_import
