// Which way is up in a model file, and the turn that stands it y up.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale_import {

enum class Axis { X, Y, Z, MinusX, MinusY, MinusZ };

// "x", "y", "z", "-x", "-y", "-z", or nothing.
std::optional<Axis> AxisFrom(std::string_view text);
std::string AxisName(Axis axis);

// A turn of the model's axes, row-major 3 x 3: world = turn * model.
using Turn = std::array<double, 9>;
inline constexpr Turn kNoTurn{1, 0, 0, 0, 1, 0, 0, 0, 1};
// The rotation that brings `up` to +y (a quarter or half turn, never a
// mirror, so faces keep their winding).
Turn TurnToYUp(Axis up);
Turn Times(const Turn& a, const Turn& b);
Turn Transposed(const Turn& t);  // the inverse of a rotation

// How a file's up axis is taken, by the file's extension (lower case,
// without the dot) and --up.
struct UpChoice {
  // Applied to what the reader gives.
  Turn turn = kNoTurn;
  // The reader's own turn of the declared axis is to be left out (COLLADA,
  // FBX): --up names the file's own axes.
  bool ignoreDeclared = false;
  // Said in the import's line: "z up, as STL files are; --up y to keep the
  // file's axes".
  std::string why;
};
UpChoice ChooseUp(std::string_view extension, std::optional<Axis> asked);

// The formats taken as z up, in words for the help, from the same table
// ChooseUp follows.
std::string ZUpFormats();

// The extension of `path` in lower case, without the dot.
std::string ExtensionOf(const std::string& path);

}  // namespace quorvale_import
