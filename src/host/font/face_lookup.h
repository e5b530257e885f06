// The open face behind a font request.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "host/font/outline_font.h"
#include "host/host.h"

namespace host::font {

struct Face {
  FT_Face face = nullptr;
  bool embolden = false;  // thickened, for a bold the font family lacks
};

// The face fontconfig picks for `font`, opened on first use and kept for
// the process. No file for it, or none with outlines, raises a run-time
// error naming what was asked for (and the file, where one was found).
const Face& FaceFor(const host::FontRequest& font);

}  // namespace host::font
