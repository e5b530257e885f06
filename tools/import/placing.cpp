/*
 * Settles one scale, finds a placement, moves the triangles by it and only then measures them for
 * the floor.
 */
#include "placing.h"

#include <optional>

#include "floor.h"
#include "import_error.h"

namespace quorvale_import {

Placement PlaceAsAsked(const Options& options, double metresPerUnit, bool floor,
                       std::vector<OGLUtils::WorldTriangle>& triangles, std::size_t& kept) {
  // With asIs this default stays, scale 1 and offset 0, whatever scale was asked.
  Placement placement;
  std::optional<double> scale = options.scale;
  // Replaces a given scale: 0.01 metres per unit yields 0.00375.
  if (options.realSize) scale = metresPerUnit * kUnitsPerMetre;
  if (!options.asIs) {
    try {
      placement = PlaceInView(triangles, scale, options.offset);
    } catch (const ImportError& e) {
      throw ImportError(Shown(options.model.string()) + ": " + e.what());
    }
  }
  Apply(placement, triangles);
  kept = triangles.size();  // the model's own, without the floor
  if (floor)
    for (const auto& t : FloorUnder(BoundsOf(triangles), placement.start.value_or(StartPoint{}))) triangles.push_back(t);
  return placement;
}

}  // namespace quorvale_import
