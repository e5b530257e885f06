// Which face serves a font request: the platform's matcher picks the file
// (face_match.h), FreeType opens it, once a process for each file, face and
// boldness.
#include "host/font/face_lookup.h"

#include <map>
#include <string>
#include <tuple>

#include "base/values.h"
#include "host/font/face_match.h"
#include "host/font/font_prefetch.h"

namespace host::font {
namespace {

std::string RequestKey(const host::FontRequest& font) {
  return font.faceName + '\n' + std::to_string(font.weight) + '\n' +
         std::to_string(font.italic != 0);
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
      base::Raise(base::ErrorKind::InternalError, "the font engine would not start");
    return lib;
  }();
  return library;
}

std::map<std::string, FaceMatch>& ResolvedRequests() {
  // Never destroyed, like the faces: a prefetch still running as the
  // process exits may be using it (font_prefetch.h).
  static auto* resolved = new std::map<std::string, FaceMatch>();
  return *resolved;
}

using FaceKey = std::tuple<std::string, int, bool>;  // file, index, emboldened
std::map<FaceKey, Face>& OpenFaces() {
  static auto* faces = new std::map<FaceKey, Face>();  // never destroyed, as above
  return *faces;
}

const FaceMatch& MatchFor(const host::FontRequest& font) {
  auto& resolved = ResolvedRequests();
  const std::string key = RequestKey(font);
  auto it = resolved.find(key);
  if (it == resolved.end()) it = resolved.emplace(key, MatchFace(font)).first;
  return it->second;
}

}  // namespace

const Face& FaceFor(const host::FontRequest& font) {
  AwaitFontPrefetch();  // the caches are the prefetch's while it runs
  const FaceMatch& m = MatchFor(font);
  const FaceKey key{m.file.path, m.file.index, m.embolden};
  auto& faces = OpenFaces();
  auto open = faces.find(key);
  if (open != faces.end()) return open->second;

  FT_Face face = nullptr;
  const bool opened = FT_New_Face(Library(), m.file.path.c_str(), m.file.index, &face) == 0;
  if (!opened || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    if (opened) FT_Done_Face(face);
    // The match is forgotten, so a later request looks again; `m` goes with it.
    const std::string path = m.file.path;
    ResolvedRequests().erase(RequestKey(font));
    base::Raise(base::ErrorKind::FileNotFound,
                (opened ? "no outline font file found for " : "no font file found for ") +
                    Describe(font),
                path);
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  Face& entry = faces[key];
  entry.face = face;
  entry.embolden = m.embolden;
  return entry;
}

FontFile FindFontFile(const host::FontRequest& font) {
  FaceFor(font);  // raises when nothing can serve it
  return MatchFor(font).file;
}

}  // namespace host::font
