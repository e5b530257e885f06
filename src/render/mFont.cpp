#include "render/mFont.h"

#include <GL/gl.h>

#include "app/frmMain.h"
#include "base/values.h"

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

void CreateOutlineFont(frmMain& window) {
  FontListBase = glGenLists(256);
  host::Host& h = host::Current();
  const host::HFONT font = h.CreateFontA(TitleFont());
  h.SelectObject(window.hDC(), font);
  // Codes 0 to 254: the list for 255 is allocated but stays empty.
  h.wglUseFontOutlinesA(window.hDC(), 0, 255, FontListBase, 0.0f, 0.2f, host::WGL_FONT_POLYGONS,
                        GlyphMetrics.data());
  // The outlines now live in the lists; the font object is not needed again
  // and a new one is made at every window opening, so let it go at once.
  h.DeleteObject(font);
}

void DeleteOutlineFont() { glDeleteLists(FontListBase, 256); }

void DrawCenteredText(const std::string& text) {
  if (text.empty()) return;
  const std::string codes = ToAnsi(text);
  // The character counter is 16 bits wide.
  const std::int16_t length = base::Int16(static_cast<long long>(codes.size()));
  double width = 0;
  for (const char c : codes) width += GlyphMetrics[static_cast<std::uint8_t>(c)].gmfCellIncX;
  glTranslatef(base::Sng(-width / 2), 0.0f, 0.0f);
  glPushAttrib(GL_LIST_BIT);
  glListBase(FontListBase);
  glCallLists(length, GL_UNSIGNED_BYTE, codes.data());
  glPopAttrib();
}

}  // namespace mFont
