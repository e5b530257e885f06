// The materials file written beside the world (data/materials.txt) and
// the pictures it names: which runs of the world's triangles wear a
// picture of their own, a colour, or colours at their corners. The
// format is the program's; docs/materials.md describes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "looks.h"

namespace quorvale_import {

inline constexpr const char* kMaterialsFile = "materials.txt";

struct MaterialFiles {
  std::string text;  // materials.txt
  // The pictures' file names (LOOK01.BMP ...) and their bytes.
  std::vector<std::pair<std::string, std::string>> pictures;
  std::size_t runs = 0;
};

// The files for `looks` of the world's first triangles (the model's; a
// floor after them keeps the world's picture). `source` is the model's
// file name, for the header.
MaterialFiles MaterialsFor(const ModelLooks& looks, const std::string& source);

}  // namespace quorvale_import
