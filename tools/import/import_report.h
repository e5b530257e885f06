// The one line an import prints: what was written, where and how.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "placement.h"

namespace quorvale_import {

struct ImportFacts {
  std::string model, world;  // as given, as written
  std::size_t kept = 0, read = 0;  // the model's triangles written, and read
  bool simplified = false, floor = false;
  Placement placement;
  std::string up;
  std::size_t looksRuns = 0, looksPictures = 0;
  bool looks = false;
  std::vector<std::string> notes;  // textures not used, and why
  std::string picture;             // --picture's file name, or empty
  bool replaced = false;           // unreadable pictures replaced
  int copied = 0;                  // shipped pictures copied
  std::size_t dropped = 0, unusable = 0;
  std::size_t notANumber = 0;  // of the unusable, those with corners that are not numbers
  std::string notRead;         // files the model names that were refused
};

std::string ImportLine(const ImportFacts& facts);

}  // namespace quorvale_import
