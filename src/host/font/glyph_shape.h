// A glyph's solid: its FreeType outline flattened, filled by GLU's
// tessellator and extruded, in em units; kept for the process.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "host/font/face_lookup.h"

namespace host::font {

// One stored outline, flattened: the front face as triangles and every edge
// of every contour with its outward normal, in em units.
struct Shape {
  host::GLYPHMETRICSFLOAT metrics;
  std::vector<float> front;  // x, y per vertex; counter-clockwise from +z
  struct Edge {
    float x0, y0, x1, y1, nx, ny;
  };
  std::vector<Edge> edges;
  std::map<float, std::vector<float>> solids;  // by extrusion
};

// The flattening tolerance, in em, for a deviation; 0 asks for one design
// unit of the face, as the platform does.
double ToleranceEm(const Face& face, float deviation);

// The shape of character code `code`, flattened to `tolerance` once.
Shape& ShapeFor(const Face& face, std::uint8_t code, double tolerance);

// The shape's solid of depth `extrusion` as triangles, each vertex a
// normal then a position; made once for each depth.
const std::vector<float>& SolidFor(Shape& shape, float extrusion);

// A deviation or extrusion the platform call accepts.
inline bool ValidSize(float value) { return std::isfinite(value) && value >= 0; }

}  // namespace host::font
