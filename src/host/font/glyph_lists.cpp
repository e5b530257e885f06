// Glyph solids put into GL display lists, the outline-font call itself.
#include "host/font/outline_font.h"

#include "gl11.h"

#include <vector>

#include "host/font/glyph_shape.h"

namespace host::font {
namespace {

// A solid's normals and positions with white before each corner, as
// GL_C4F_N3F_V3F lays them.
std::vector<float> WhiteCornered(const std::vector<float>& solid) {
  std::vector<float> out;
  // Six floats a corner grow to ten, so a triangle of 18 floats becomes 30.
  out.reserve(solid.size() / 6 * 10);
  for (std::size_t at = 0; at + 6 <= solid.size(); at += 6) {
    out.insert(out.end(), {1.0f, 1.0f, 1.0f, 1.0f});
    out.insert(out.end(), solid.begin() + static_cast<std::ptrdiff_t>(at),
               solid.begin() + static_cast<std::ptrdiff_t>(at + 6));
  }
  return out;
}

}  // namespace

// Compiles one display list per code, listBase + i for first + i, from the cached shapes and
// solids. Arguments it refuses return 0 before any GL call or font lookup; a font that can't be
// opened raises out of FaceFor instead.
int BuildOutlineFont(const host::FontRequest& font, std::uint32_t first, std::uint32_t count,
                     std::uint32_t listBase, float deviation, float extrusion, int format,
                     host::GLYPHMETRICSFLOAT* metrics) {
  // Summed in 64 bits, since first = 0xFFFFFFFF with count = 2 would wrap to 1 in 32 bits and
  // pass.
  if (static_cast<std::uint64_t>(first) + count > 256) return 0;
  if (!ValidSize(deviation) || !ValidSize(extrusion)) return 0;
  const bool white = format == (host::WGL_FONT_POLYGONS | host::kFontWhiteCorners);
  if (white) format = host::WGL_FONT_POLYGONS;
  if (format != host::WGL_FONT_POLYGONS && format != host::WGL_FONT_LINES) return 0;
  if (count == 0) return 1;
  const Face& face = FaceFor(font);
  const double tolerance = ToleranceEm(face, deviation);

  // glInterleavedArrays changes client array state, which takes effect at once and is not compiled
  // into a list; the matching pop gives the caller's arrays back.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (std::uint32_t i = 0; i < count; ++i) {
    Shape& shape = ShapeFor(face, static_cast<std::uint8_t>(first + i), tolerance);
    glNewList(listBase + i, GL_COMPILE);
    if (format == host::WGL_FONT_POLYGONS) {
      const std::vector<float>& solid = SolidFor(shape, extrusion);
      // The arrays are read while the list is compiled; the list keeps
      // its own copy.
      if (!solid.empty() && white) {
        const std::vector<float> cornered = WhiteCornered(solid);
        glInterleavedArrays(GL_C4F_N3F_V3F, 0, cornered.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cornered.size() / 10));
      } else if (!solid.empty()) {
        glInterleavedArrays(GL_N3F_V3F, 0, solid.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(solid.size() / 6));
      }
    } else if (!shape.edges.empty()) {
      glBegin(GL_LINES);
      for (const auto& e : shape.edges) {
        glVertex3f(e.x0, e.y0, 0);
        glVertex3f(e.x1, e.y1, 0);
      }
      glEnd();
    }
    // Compiled into the list even for a glyph with nothing to draw, so lists called in turn lay
    // out text: an advance of 0.6 puts the next glyph 0.6 em to the right.
    glTranslatef(shape.metrics.gmfCellIncX, shape.metrics.gmfCellIncY, 0);
    glEndList();
    if (metrics != nullptr) metrics[i] = shape.metrics;
  }
  glPopClientAttrib();
  return 1;
}

}  // namespace host::font
