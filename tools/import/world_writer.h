// The world file the importer writes, and writing a file so that it either
// appears whole or not at all.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

namespace quorvale_import {

struct WorldHeader {
  std::string source;             // the model's file name
  std::size_t simplifiedFrom = 0;  // the model's triangle count, when simplified
  std::size_t unusable = 0;        // triangles left out for unusable corners
  double scale = 1;
  std::array<double, 3> offset{0, 0, 0};
  std::string up;             // which axis of the file was taken as up, and why
  std::size_t dropped = 0;     // flat or repeated triangles left out
  bool floor = false;          // the last two triangles are the floor
};

// "1 triangle", "2 triangles".
std::string Triangles(std::size_t count);

// The shortest text that reads back as exactly this float: "." as the
// decimal point in every locale, an exponent only where that is shorter.
std::string FloatText(float value);
// The same for a double, for the header's scale and offset.
std::string DoubleText(double value);

// A world file: a comment header (source, triangle count, scale, offset,
// simplification), "NUMPOLLIES n", then one "x y z u v" line per corner.
std::string WorldText(const WorldHeader& header,
                      const std::vector<OGLUtils::WorldTriangle>& triangles);

// Writes `bytes` to a temporary file beside `target`, then renames it into
// place, so that readers see the old file or the whole new one. Without
// `replace` an existing target is left alone and the write fails. Throws
// ImportError; the temporary file never outlives a failure.
void WriteWhole(const std::filesystem::path& target, std::string_view bytes, bool replace);

}  // namespace quorvale_import
