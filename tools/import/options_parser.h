// quorvale-import's command line read into Options.
#pragma once

#include <string>

#include "command_line.h"

namespace quorvale_import {

// A command line that cannot be used, and why.
struct UsageError {
  std::string what;
};

enum class Request { Import, Help, Version };

// Reads `argv` into `options`; throws UsageError.
Request Parse(int argc, const char* const* argv, Options& options);

}  // namespace quorvale_import
