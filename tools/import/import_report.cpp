/*
 * Builds the one line an import prints from the facts gathered in ImportFacts. ImportLine opens
 * with the model, its kept triangles and where they were written, then adds a clause for each
 * optional fact that is set or above zero, so a plain import stays short. File names pass through
 * Shown and measures through Brief, while the texts in up, notes and notRead go in as they come.
 */
#include "import_report.h"

#include <charconv>
#include <system_error>

#include "import_error.h"
#include "world_writer.h"

namespace quorvale_import {
namespace {

// Six significant digits: enough for a person, and the header has them all.
std::string Brief(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::general, 6);
  // to_chars writes no closing zero, so the string is made from the two pointers; 1234567.0 gives
  // 1.23457e+06.
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string ImportLine(const ImportFacts& f) {
  std::string line = Shown(f.model) + ": " + Triangles(f.kept);
  if (f.simplified) line += " (simplified from " + std::to_string(f.read) + ")";
  if (f.floor) line += " and a floor of 2";
  line += " written to " + Shown(f.world) + " at scale " + Brief(f.placement.scale) +
          ", offset " + Brief(f.placement.offset[0]) + "," + Brief(f.placement.offset[1]) + "," +
          Brief(f.placement.offset[2]) + "; " + f.up;
  if (f.placement.start)
    line += "; the player starts at " + Brief(f.placement.start->x) + "," +
            Brief(f.placement.start->z) + " to see it whole, clear of the title (start.txt)";
  if (f.looks)
    line += "; its own looks in " + std::to_string(f.looksRuns) + (f.looksRuns == 1 ? " run" : " runs") +
            (f.looksPictures == 0 ? ""
                                  : ", " + std::to_string(f.looksPictures) +
                                        (f.looksPictures == 1 ? " picture" : " pictures"));
  for (const std::string& note : f.notes) line += "; " + note;
  if (!f.picture.empty()) line += "; the picture from " + Shown(f.picture);
  if (f.replaced) line += "; unreadable pictures replaced";
  if (f.copied > 0) line += f.copied == 2 ? "; both pictures copied" : "; one picture copied";
  if (f.dropped > 0) line += "; " + Triangles(f.dropped) + " flat or repeated left out";
  // notANumber counts a part of unusable and must not exceed it, or this unsigned difference
  // wraps. With 5 unusable, 2 of them not numbers, this clause says 3 and the next says 2.
  if (const std::size_t beyond = f.unusable - f.notANumber; beyond > 0)
    line += "; " + Triangles(beyond) + " left out for corners beyond single precision";
  if (f.notANumber > 0)
    line += "; " + Triangles(f.notANumber) + " left out for corners that are not numbers";
  if (!f.notRead.empty()) line += "; not read, as refused: " + f.notRead;
  return line;
}

}  // namespace quorvale_import
