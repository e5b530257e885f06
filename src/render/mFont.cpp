#include "render/mFont.h"

#include "gl11.h"

#include <bitset>

#include "app/frmMain.h"
#include "base/values.h"
#include "render/material_draw.h"

namespace mFont {

std::uint32_t FontListBase = 0;
std::array<host::GLYPHMETRICSFLOAT, 257> GlyphMetrics{};

host::FontRequest TitleFont() {
  host::FontRequest request;
  request.height = -24;  // negative: character height, not cell height
  request.width = 0;
  request.escapement = 0;
  request.orientation = 0;
  request.weight = host::FW_BOLD;
  request.italic = 0;
  request.underline = 0;
  request.strikeOut = 0;
  request.charSet = host::ANSI_CHARSET;
  request.outputPrecision = host::OUT_TT_PRECIS;
  request.clipPrecision = host::CLIP_DEFAULT_PRECIS;
  request.quality = host::ANTIALIASED_QUALITY;
  request.pitchAndFamily = host::DEFAULT_PITCH | host::FF_DONTCARE;
  request.faceName = "Verdana";
  return request;
}

namespace {

// Every glyph list is built at the finest flattening and 0.2 units deep.
constexpr float kDeviation = 0.0f, kExtrusion = 0.2f;

// What the glyph lists of the current context are built from, kept from
// the window's opening to its teardown: a glyph's solid is made only when
// a text first draws it, since a title uses a handful of the 255 codes.
host::HDC FontDC = 0;
host::HFONT FontObject = 0;
std::bitset<256> Built;  // codes whose list has been filled in this context

void ReleaseFontObject() {
  if (FontObject != 0) host::Current().DeleteObject(FontObject);
  FontObject = 0;
  FontDC = 0;
  Built.reset();
}

// Fills the lists of the codes in `codes` not built yet, each once. Runs
// before the lists are called, outside any glBegin/glEnd. Without a font
// of this context (none made, or torn down) there is nothing to build from.
void BuildGlyphsOf(const std::string& codes) {
  if (FontObject == 0) return;
  host::Host& h = host::Current();
  const int format =
      host::WGL_FONT_POLYGONS | (material_draw::ColoursAtCorners() ? host::kFontWhiteCorners : 0);
  for (const char c : codes) {
    const auto code = static_cast<std::uint8_t>(c);
    // Code 255 has a list, but the glyph builder never fills it.
    if (code == 255 || Built.test(code)) continue;
    Built.set(code);
    // The record is the one already in GlyphMetrics; the copy keeps the
    // table as CreateOutlineFont left it.
    host::GLYPHMETRICSFLOAT metrics;
    h.wglUseFontOutlinesA(FontDC, code, 1, FontListBase + code, kDeviation, kExtrusion,
                          format, &metrics);
  }
}

}  // namespace

void CreateOutlineFont(frmMain& window) {
  ReleaseFontObject();
  FontListBase = glGenLists(256);
  host::Host& h = host::Current();
  FontObject = h.CreateFontA(TitleFont());
  FontDC = window.hDC();
  h.SelectObject(FontDC, FontObject);
  // Codes 0 to 254 have their records at once; the list for 255 is
  // allocated but stays empty, and the others are filled when first drawn.
  h.GetGlyphMetricsFloat(FontDC, 0, 255, GlyphMetrics.data());
}

void PrepareOutlineFont(const std::string& text) {
  host::Current().PrepareFontOutlines(TitleFont(), ToAnsi(text), kDeviation, kExtrusion);
}

void DeleteOutlineFont() {
  glDeleteLists(FontListBase, 256);
  // The font is still selected into the window's device context; it goes
  // with that once the window is destroyed.
  ReleaseFontObject();
}

void DrawCenteredText(const std::string& text) {
  if (text.empty()) return;
  const std::string codes = ToAnsi(text);
  // The character counter is 16 bits wide.
  const std::int16_t length = base::Int16(static_cast<long long>(codes.size()));
  BuildGlyphsOf(codes);
  double width = 0;
  for (const char c : codes) width += GlyphMetrics[static_cast<std::uint8_t>(c)].gmfCellIncX;
  glTranslatef(base::Sng(-width / 2), 0.0f, 0.0f);
  glPushAttrib(GL_LIST_BIT);
  glListBase(FontListBase);
  glCallLists(length, GL_UNSIGNED_BYTE, codes.data());
  glPopAttrib();
}

}  // namespace mFont
