// Extruded outline glyphs in display lists: the SDL host's stand-in for
// the platform's outline-font call, built from FreeType outlines of the face
// fontconfig picks and filled with GLU's tessellator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace host::font {

// Builds `count` display lists from `listBase`, one per character code
// first .. first+count-1 (bytes of the ANSI code page). Each list draws the
// glyph as a solid: the front face in the z = 0 plane, the back face at
// z = -extrusion and the sides between them, all with normals facing out,
// in units where the em square is 1; it ends with a translation by the
// glyph's cell advance. `deviation` is the largest chordal error allowed
// when curves are flattened (0: the finest default). `metrics` (may be
// null) receives one record per code. The GL context must be current.
// Returns 1, or 0 for arguments the platform call also refuses (codes past
// 255, a negative deviation or extrusion, an unknown format; the format
// may be WGL_FONT_POLYGONS | kFontWhiteCorners). No font file
// for the request raises a run-time error naming what was asked for.
//
// Outlines are tessellated once per process and face, and only those of
// codes asked for; later calls only replay them into the new context's
// lists.
int BuildOutlineFont(const host::FontRequest& font, std::uint32_t first,
                     std::uint32_t count, std::uint32_t listBase,
                     float deviation, float extrusion, int format,
                     host::GLYPHMETRICSFLOAT* metrics);

// The records BuildOutlineFont would give codes first .. first+count-1,
// read from the font's advances and outline boxes without building
// anything; no GL context is needed. Returns 1, or 0 for codes past 255 or
// no `metrics`. No font file for the request raises as BuildOutlineFont.
int OutlineMetrics(const host::FontRequest& font, std::uint32_t first, std::uint32_t count,
                   host::GLYPHMETRICSFLOAT* metrics);

// How many glyph outlines this process has flattened and filled so far,
// over every face and tolerance: the size of the cache behind
// BuildOutlineFont.
std::size_t TessellatedGlyphs();

// The font file (and face index in it) that would serve `font`.
struct FontFile {
  std::string path;
  int index = 0;
};
FontFile FindFontFile(const host::FontRequest& font);

// The solid of one character code as BuildOutlineFont puts it in a list:
// triangles, each vertex a normal (x, y, z) then a position (x, y, z), in
// em units, with the cell advance and box in `metrics`.
struct GlyphMesh {
  host::GLYPHMETRICSFLOAT metrics;
  std::vector<float> normalsAndPositions;
};
GlyphMesh OutlineGlyph(const host::FontRequest& font, std::uint8_t code,
                       float deviation, float extrusion);

// The Unicode character a byte of Windows-1252 stands for. The five bytes
// the code page leaves undefined map to the C1 controls of the same value,
// as the platform's own conversion does.
char32_t Cp1252ToUnicode(std::uint8_t byte);

}  // namespace host::font
