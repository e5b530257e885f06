// The start file written beside the world (data/start.txt) when a model
// needs the player to start elsewhere than every world's start. The format
// is the program's; docs/materials.md describes it.
#pragma once

#include <string>

#include "placement.h"

namespace quorvale_import {

inline constexpr const char* kStartFile = "start.txt";

// The file's text for `start`; `source` is the model's file name, for the
// header comment.
std::string StartText(const StartPoint& start, const std::string& source);

}  // namespace quorvale_import
