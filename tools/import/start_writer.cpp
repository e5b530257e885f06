#include "start_writer.h"

#include <cstdio>

#include "import_error.h"

namespace quorvale_import {

std::string StartText(const StartPoint& start, const std::string& source) {
  char numbers[128];
  // To a thousandth, as the placement chose them: what the game reads is
  // what the import measured its first view from.
  std::snprintf(numbers, sizeof numbers, "AT %.3f %.3f\nFACING %.3f\n", start.x, start.z,
                start.facing);
  return "/ Where the player starts in the world made from " + Shown(source) +
         ",\n/ so that the model stands whole in view and clear of the title.\nSTART 1\n" + numbers;
}

}  // namespace quorvale_import
