// Extruded outline-font glyphs in display lists, and centred text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/host.h"

class frmMain;

namespace mFont {

// First of 256 consecutive lists; list FontListBase + c draws code c.
extern std::uint32_t FontListBase;
// Filled for codes 0 to 254 by CreateOutlineFont.
extern std::array<host::GLYPHMETRICSFLOAT, 257> GlyphMetrics;

// The font the title's glyphs are made from: "Verdana", bold, 24 units high.
host::FontRequest TitleFont();

// Reserves the 256 lists, makes and selects the title font and fills
// GlyphMetrics; a glyph's list is filled the first time a text draws it.
void CreateOutlineFont(frmMain& window);
// Lets the host prepare, ahead of any window, what CreateOutlineFont and
// the first drawing of `text` (UTF-8) will ask of it: the title font's
// face and records and the solids of the text's glyphs.
void PrepareOutlineFont(const std::string& text);
// Deletes the 256 lists and releases the font of the window's opening.
void DeleteOutlineFont();
// Draws `text` (UTF-8, at most 32767 characters) centred along x on the
// current origin, first building the lists of its codes not built yet in
// this context.
void DrawCenteredText(const std::string& text);

// The one-byte Windows-1252 codes of a UTF-8 text.
std::string ToAnsi(const std::string& text);

}  // namespace mFont
