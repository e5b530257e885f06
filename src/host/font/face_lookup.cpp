// Which face serves a font request: fontconfig picks the file, FreeType
// opens it, once a process for each file, face and boldness.
#include "host/font/face_lookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <tuple>

#include "base/values.h"

namespace host::sdl {
namespace {

std::string Describe(const host::FontRequest& font) {
  std::string what = "font \"" + font.faceName + "\"";
  if (font.weight >= 600) what += " bold";
  if (font.italic != 0) what += " italic";
  return what;
}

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

struct Match {
  FontFile file;
  bool embolden = false;
};

std::map<std::string, Match>& ResolvedRequests() {
  static std::map<std::string, Match> resolved;
  return resolved;
}

using FaceKey = std::tuple<std::string, int, bool>;  // file, index, emboldened
std::map<FaceKey, Face>& OpenFaces() {
  static std::map<FaceKey, Face> faces;
  return faces;
}

Match MatchFont(const host::FontRequest& font) {
  if (FcInit() == FcFalse)
    base::Raise(base::ErrorKind::InternalError,
                "the font configuration would not load, looking for " + Describe(font));
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
  if (font.weight > 0)
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(font.weight));
  if (font.italic != 0) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      file == nullptr)
    base::Raise(base::ErrorKind::FileNotFound, "no font file found for " + Describe(font));
  Match m;
  m.file.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &m.file.index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
    m.embolden = embolden == FcTrue;
  return m;
}

const Match& MatchFor(const host::FontRequest& font) {
  auto& resolved = ResolvedRequests();
  const std::string key = RequestKey(font);
  auto it = resolved.find(key);
  if (it == resolved.end()) it = resolved.emplace(key, MatchFont(font)).first;
  return it->second;
}

}  // namespace

const Face& FaceFor(const host::FontRequest& font) {
  const Match& m = MatchFor(font);
  const FaceKey key{m.file.path, m.file.index, m.embolden};
  auto& faces = OpenFaces();
  auto open = faces.find(key);
  if (open != faces.end()) return open->second;

  FT_Face face = nullptr;
  if (FT_New_Face(Library(), m.file.path.c_str(), m.file.index, &face) != 0) {
    const std::string path = m.file.path;
    ResolvedRequests().erase(RequestKey(font));
    base::Raise(base::ErrorKind::FileNotFound, "no font file found for " + Describe(font), path);
  }
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    const std::string path = m.file.path;
    ResolvedRequests().erase(RequestKey(font));
    base::Raise(base::ErrorKind::FileNotFound,
                "no outline font file found for " + Describe(font), path);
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

}  // namespace host::sdl
