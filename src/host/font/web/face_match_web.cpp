// In the browser there is one face: DejaVu Sans Bold cut down to the
// title's glyphs, shipped with the page (with its licence) and put in the
// program's file system before it starts.
// It serves every request, as the bold face of a matcher that found no
// Verdana would.
#include <sys/stat.h>

#include "base/values.h"
#include "host/font/face_match.h"

namespace host::font {

namespace {
constexpr const char* kShippedFace = "/fonts/title.ttf";
}  // namespace

FaceMatch MatchFace(const host::FontRequest& font) {
  struct stat st {};
  if (stat(kShippedFace, &st) != 0 || !S_ISREG(st.st_mode))
    base::Raise(base::ErrorKind::FileNotFound, "no font file found for " + Describe(font));
  FaceMatch m;
  m.file.path = kShippedFace;
  return m;
}

}  // namespace host::font
