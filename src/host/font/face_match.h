// The face file a font request is served from: fontconfig's match on the
// desktop (fontconfig/), the face shipped with the page in the browser
// (web/).
#pragma once

#include <string>

#include "host/font/outline_font.h"
#include "host/host.h"

namespace host::font {

struct FaceMatch {
  FontFile file;
  bool embolden = false;  // thickened, for a bold the font family lacks
};

// The file for `font`; raises a run-time error naming the request when
// there is none.
FaceMatch MatchFace(const host::FontRequest& font);

// The request as an error names it: font "Verdana" bold.
inline std::string Describe(const host::FontRequest& font) {
  std::string what = "font \"" + font.faceName + "\"";
  if (font.weight >= 600) what += " bold";
  if (font.italic != 0) what += " italic";
  return what;
}

}  // namespace host::font
