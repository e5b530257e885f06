// The face file for a font request on Windows: the installed fonts, then
// the face shipped beside the program, DejaVu Sans Bold, which serves any
// request as the bold face of a matcher that found no Verdana would. A
// fresh Windows has Verdana; wine, and a stripped-down install, have none.
#include "base/values.h"
#include "host/font/face_match.h"
#include "host/font/windows/installed_fonts.h"

namespace host::font {

FaceMatch MatchFace(const host::FontRequest& font) {
  const bool bold = font.weight >= 600, italic = font.italic != 0;
  const std::string slant = italic ? " Italic" : "";
  FaceMatch m;
  if (const auto file =
          InstalledFontFile(font.faceName + (bold ? " Bold" : "") + slant + " (TrueType)")) {
    m.file.path = *file;
    return m;
  }
  // A family without its bold face: the regular one, thickened, as
  // fontconfig would.
  if (bold)
    if (const auto file = InstalledFontFile(font.faceName + slant + " (TrueType)")) {
      m.file.path = *file;
      m.embolden = true;
      return m;
    }
  if (const auto file = ShippedFontFile("DejaVuSans-Bold.ttf")) {
    m.file.path = *file;
    return m;
  }
  base::Raise(base::ErrorKind::FileNotFound, "no font file found for " + Describe(font));
}

}  // namespace host::font
