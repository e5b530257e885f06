// quorvale-import's command line: the options, and one import from start
// to the line that reports it.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "up_axis.h"

namespace quorvale_import {

struct Options {
  std::filesystem::path model;
  std::optional<std::filesystem::path> folder;  // default: beside the model
  std::optional<double> scale;
  std::optional<std::array<double, 3>> offset;
  bool asIs = false;  // no scaling or moving: the model already is a level
  std::optional<Axis> up;  // which of the file's axes points up
  bool realSize = false;   // the model's declared size, at kUnitsPerMetre
  std::optional<bool> floor;  // default: a floor for a fitted model only
  std::optional<std::filesystem::path> picture;  // becomes data/ODD.BMP
  bool force = false;
  std::size_t maxTriangles = 32767;
  bool looks = true;  // the model's own textures and colours (data/materials.txt)
};

// Runs the tool: `shipped` is where the shipped pictures lie. Prints one
// line on `out` for an import, or the help or version; one line on `err`
// for a failure. Returns the exit status: 0, 1 for a failed import, 2 for
// a command line it cannot use.
int Main(int argc, const char* const* argv, const std::filesystem::path& shipped,
         std::ostream& out, std::ostream& err);

// One import as `options` ask; returns the line that says what it did;
// in `up` which way up the model was taken and why, and in `simplified`
// how it was simplified when that was coarser than collapsing edges
// (else empty). Throws ImportError.
std::string Import(const Options& options, const std::filesystem::path& shipped,
                   std::string* up = nullptr, std::string* simplified = nullptr);

}  // namespace quorvale_import
