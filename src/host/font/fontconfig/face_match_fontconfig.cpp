// The file fontconfig matches to a font request, as the desktop has it.
#include <fontconfig/fontconfig.h>

#include <memory>

#include "base/values.h"
#include "host/font/face_match.h"

namespace host::font {

// Builds a pattern from the request, lets fontconfig complete it, then takes file, index and
// boldness from the best match. That match is the nearest font installed, so an unknown family
// normally yields a substitute face, not an error.
FaceMatch MatchFace(const host::FontRequest& font) {
  if (FcInit() == FcFalse)
    base::Raise(base::ErrorKind::InternalError,
                "the font configuration would not load, looking for " + Describe(font));
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
  // A weight of 0 or less is left out, so the substitutions below decide it; 700 becomes 200 on
  // fontconfig's own scale.
  if (font.weight > 0)
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(font.weight));
  if (font.italic != 0) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults for
  // what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      file == nullptr)
    base::Raise(base::ErrorKind::FileNotFound, "no font file found for " + Describe(font));
  FaceMatch m;
  // The string belongs to `match`, so it is copied before that pattern is destroyed on return.
  m.file.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &m.file.index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
    m.embolden = embolden == FcTrue;
  return m;
}

}  // namespace host::font
