#include "up_axis.h"

#include <algorithm>
#include <filesystem>

namespace quorvale_import {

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

Turn Times(const Turn& a, const Turn& b) {
  Turn r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return r;
}

Turn Transposed(const Turn& t) {
  return {t[0], t[3], t[6], t[1], t[4], t[7], t[2], t[5], t[8]};
}

std::string ExtensionOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext;
}

UpChoice ChooseUp(std::string_view extension, std::optional<Axis> asked) {
  // 3DS files are z up as their editors write them, and Assimp's reader
  // already stands them y up; COLLADA and FBX declare their axis, which
  // Assimp (COLLADA) or the reader here (FBX) follows.
  const bool readerTurnsZUp = extension == "3ds";
  const bool declares = extension == "dae" || extension == "zae" || extension == "fbx";
  const bool zUpByField = extension == "stl" || extension == "3mf";
  UpChoice choice;
  if (asked) {
    // --up names the file's own axes, before any turn the reader makes.
    choice.turn = TurnToYUp(*asked);
    if (readerTurnsZUp) choice.turn = Times(choice.turn, Transposed(TurnToYUp(Axis::Z)));
    choice.ignoreDeclared = declares;
    choice.why = AxisName(*asked) + " up, as --up says";
    return choice;
  }
  const std::string kind = extension.empty() ? std::string("such") : [&] {
    std::string upper(extension);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return upper;
  }();
  if (zUpByField) {
    choice.turn = TurnToYUp(Axis::Z);
    choice.why = "z up, as " + kind + " files from CAD and 3D printing are; --up y keeps the file's axes";
  } else if (readerTurnsZUp) {
    choice.why = "z up, as 3DS files are; --up y keeps the file's axes";
  } else if (declares) {
    choice.why = "the up axis the file declares";
  } else if (extension == "gltf" || extension == "glb") {
    choice.why = "y up, as glTF is";
  } else {
    choice.why = "y up, as " + kind + " files mostly are; --up z for a model made z up";
  }
  return choice;
}

}  // namespace quorvale_import
