/*
 * Decides how a model must be turned so that its up axis becomes y, and words the reason for the
 * user. ChooseUp looks the extension up in one table of formats, then combines what the table says
 * with the axis asked for, if there is one. ZUpFormats builds its list from the same table, so the
 * text and the behaviour change together. Turns are 3 by 3 matrices stored row by row and applied
 * to column vectors.
 */
#include "up_axis.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace quorvale_import {

// Matches exactly: "Z" or "+z" gives nothing.
std::optional<Axis> AxisFrom(std::string_view text) {
  static constexpr std::pair<std::string_view, Axis> kNames[] = {
      {"x", Axis::X},        {"y", Axis::Y},        {"z", Axis::Z},
      {"-x", Axis::MinusX}, {"-y", Axis::MinusY}, {"-z", Axis::MinusZ}};
  for (const auto& [name, axis] : kNames)
    if (text == name) return axis;
  return std::nullopt;
}

std::string AxisName(Axis axis) {
  switch (axis) {
    case Axis::X: return "x";
    case Axis::Y: return "y";
    case Axis::Z: return "z";
    case Axis::MinusX: return "-x";
    case Axis::MinusY: return "-y";
    case Axis::MinusZ: return "-z";
  }
  return "y";
}

// Each matrix is a pure rotation with determinant 1, so a model is never mirrored. The column of
// the up axis reads 0, 1, 0 (or 0, -1, 0 for a negative axis), which is what sends that axis to y.
Turn TurnToYUp(Axis up) {
  switch (up) {
    case Axis::X: return {0, -1, 0, 1, 0, 0, 0, 0, 1};       // x to y, y to -x
    case Axis::MinusX: return {0, 1, 0, -1, 0, 0, 0, 0, 1};  // -x to y
    case Axis::Y: return kNoTurn;
    case Axis::MinusY: return {1, 0, 0, 0, -1, 0, 0, 0, -1};  // half a turn about x
    case Axis::Z: return {1, 0, 0, 0, 0, 1, 0, -1, 0};        // z to y, y to -z
    case Axis::MinusZ: return {1, 0, 0, 0, 0, -1, 0, 1, 0};   // -z to y
  }
  return kNoTurn;
}

// The product applies b first and then a, so the order of the arguments matters.
Turn Times(const Turn& a, const Turn& b) {
  Turn r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return r;
}

// For a rotation the transpose is its inverse, which ChooseUp uses to undo a turn.
Turn Transposed(const Turn& t) {
  return {t[0], t[3], t[6], t[1], t[4], t[7], t[2], t[5], t[8]};
}

// Gives "stl" for "part.STL" and an empty string for a name without an extension. Only ASCII
// letters are lowered, whatever the locale; FormatOf needs lower case, since it compares exactly.
std::string ExtensionOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext;
}

namespace {

// How each format's files stand, as the tools that write them make them.
// Assimp turns 3DS to y up itself; COLLADA and FBX declare their axes.
enum class Stand { ZUp, ReaderTurnsZUp, Declares, YUpByDefinition };
struct FormatUp {
  std::string_view extension;
  std::string_view kind;  // for the help and the import's line
  Stand stand;
};
constexpr FormatUp kFormats[] = {
    {"stl", "STL files from CAD and 3D printing", Stand::ZUp},
    {"3mf", "3MF files from CAD and 3D printing", Stand::ZUp},
    {"blend", "Blender files", Stand::ZUp},
    {"cob", "trueSpace files", Stand::ZUp},
    {"scn", "trueSpace files", Stand::ZUp},
    {"3ds", "3DS files", Stand::ReaderTurnsZUp},
    {"dae", "COLLADA", Stand::Declares},
    {"zae", "COLLADA", Stand::Declares},
    {"fbx", "FBX", Stand::Declares},
    {"gltf", "glTF", Stand::YUpByDefinition},
    {"glb", "glTF", Stand::YUpByDefinition},
};

// The pointer refers to the static table and stays valid; null means the format isn't listed.
const FormatUp* FormatOf(std::string_view extension) {
  for (const FormatUp& f : kFormats)
    if (f.extension == extension) return &f;
  return nullptr;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper;
}

}  // namespace

std::string ZUpFormats() {
  // "STL, 3MF, Blender (.blend), trueSpace (.cob, .scn) and 3DS", from the
  // table the import follows.
  std::vector<std::string> names;
  for (const FormatUp& f : kFormats) {
    if (f.stand != Stand::ZUp && f.stand != Stand::ReaderTurnsZUp) continue;
    // The first word of kind serves as the short name, so a new table entry must begin with the
    // name to be shown.
    std::string name(f.kind.substr(0, f.kind.find(' ')));
    const std::string ext = std::string(".").append(f.extension);
    // An extension is shown only where the name doesn't already spell it: "STL" stands alone,
    // while "Blender" gets "(.blend)".
    bool named = name == Upper(f.extension);
    auto same = std::find_if(names.begin(), names.end(),
                             [&](const std::string& n) { return n.rfind(name + " (", 0) == 0; });
    if (same != names.end()) {
      // Inserted before the closing bracket: "trueSpace (.cob)" becomes "trueSpace (.cob, .scn)".
      same->insert(same->size() - 1, ", " + ext);
      continue;
    }
    names.push_back(named ? name : name + " (" + ext + ")");
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

UpChoice ChooseUp(std::string_view extension, std::optional<Axis> asked) {
  const FormatUp* format = FormatOf(extension);
  const Stand stand = format ? format->stand : Stand::YUpByDefinition;
  UpChoice choice;
  if (asked) {
    // --up names the file's own axes, before any turn the reader makes.
    choice.turn = TurnToYUp(*asked);
    // The reader's turn is undone first, then the asked one applied. For 3DS with z asked, the two
    // cancel and nothing is turned; with y asked, only the undoing remains, which restores the
    // file's own axes.
    if (stand == Stand::ReaderTurnsZUp)
      choice.turn = Times(choice.turn, Transposed(TurnToYUp(Axis::Z)));
    choice.ignoreDeclared = stand == Stand::Declares;
    choice.why = AxisName(*asked) + " up, as --up says";
    return choice;
  }
  const std::string kind = extension.empty() ? std::string("such") : Upper(extension);
  // This case must come first, as the last branch reads format->kind and an unlisted extension
  // also has the stand YUpByDefinition.
  if (format == nullptr) {
    choice.why = "y up, as " + kind + " files mostly are; --up z for a model made z up";
  } else if (stand == Stand::ZUp || stand == Stand::ReaderTurnsZUp) {
    // Assimp has turned a 3DS file already.
    if (stand == Stand::ZUp) choice.turn = TurnToYUp(Axis::Z);
    choice.why = "z up, as " + std::string(format->kind) + " are; --up y keeps the file's axes";
  } else if (stand == Stand::Declares) {
    // The turn is left at its default here, and ignoreDeclared is not set.
    choice.why = "the up axis the file declares; --up names the file's own up axis instead";
  } else {
    choice.why = "y up, as " + std::string(format->kind) + " is";
  }
  return choice;
}

}  // namespace quorvale_import
