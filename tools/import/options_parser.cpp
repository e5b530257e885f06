/*
 * Turns the argument list into Options in one pass from left to right, then checks the collected
 * options against each other. Words that are not options are gathered as operands, and become the
 * model and the folder only once those checks have passed. Number-taking options go through small
 * converters that accept the whole text or throw UsageError. Options is filled in as the pass
 * goes, so after a throw or a help or version request it may be partly set.
 */
#include "options_parser.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "floor.h"
#include "import_error.h"
#include "simplify.h"

namespace quorvale_import {
namespace {

// Demanding that parsing stop at the end refuses "2m"; from_chars also accepts "inf" and "nan",
// which the finite test turns away.
bool ReadNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && stop == end && std::isfinite(value);
}

double ScaleFrom(std::string_view text) {
  double value = 0;
  if (!ReadNumber(text, value) || value <= 0)
    throw UsageError{"--scale needs a number above 0, not \"" + Shown(text) + "\""};
  return value;
}

// For "1,2,3" the first two pieces end at a comma and the third is all that remains, so "1,2,3,4"
// fails on the piece "3,4" and "1,2" fails for want of a second comma.
std::array<double, 3> OffsetFrom(std::string_view text) {
  std::array<double, 3> offset{};
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = i < 2 ? rest.find(',') : std::string_view::npos;
    std::string_view piece = rest.substr(0, comma);
    if ((i < 2 && comma == std::string_view::npos) || !ReadNumber(piece, offset[i]))
      throw UsageError{"--offset needs three numbers X,Y,Z, not \"" + Shown(text) + "\""};
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return offset;
}

// An unsigned from_chars takes no minus sign and reports overflow through ec, so neither can wrap
// round into the accepted range.
std::size_t MaxTrianglesFrom(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end || value < 1 || value > kWorldTriangleLimit)
    throw UsageError{"--max-triangles needs a whole number from 1 to 32767, not \"" +
                     Shown(text) + "\""};
  return value;
}

}  // namespace

Request Parse(int argc, const char* const* argv, Options& options) {
  std::vector<std::string_view> operands;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A lone "-" is too short to be an option and counts as an operand, as does everything after
    // "--".
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // "--name value" and "--name=value" alike.
    std::string_view name = arg, value;
    bool inlineValue = false;
    if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    // Taking the next argument moves the loop's own i past it, so a value may begin with a dash,
    // as in "--offset -1,0,0".
    auto takesValue = [&]() {
      if (inlineValue) return value;
      if (i + 1 >= argc) throw UsageError{std::string(name) + " needs a value"};
      return std::string_view(argv[++i]);
    };
    auto noValue = [&]() {
      if (inlineValue) throw UsageError{std::string(name) + " takes no value"};
    };
    if (name == "--help" || name == "-h") {
      noValue();
      // Returns at once: later arguments go unread and the checks below the loop are skipped, so
      // no model is needed.
      return Request::Help;
    } else if (name == "--version") {
      noValue();
      return Request::Version;
    } else if (name == "--force") {
      noValue();
      options.force = true;
    } else if (name == "--as-is") {
      noValue();
      options.asIs = true;
    } else if (name == "--no-materials") {
      noValue();
      options.looks = false;
    } else if (name == "--real-size") {
      noValue();
      options.realSize = true;
    } else if (name == "--floor" || name == "--no-floor") {
      noValue();
      options.floor = name == "--floor";
    } else if (name == "--up") {
      std::string_view axis = takesValue();
      options.up = AxisFrom(axis);
      if (!options.up)
        throw UsageError{"--up needs one of x, y, z, -x, -y, -z, not \"" + Shown(axis) + "\""};
    } else if (name == "--picture") {
      std::string_view picture = takesValue();
      if (picture.empty()) throw UsageError{"--picture needs a file"};
      options.picture = std::string(picture);
    } else if (name == "--scale") {
      options.scale = ScaleFrom(takesValue());
    } else if (name == "--offset") {
      options.offset = OffsetFrom(takesValue());
    } else if (name == "--max-triangles") {
      options.maxTriangles = MaxTrianglesFrom(takesValue());
    } else {
      throw UsageError{"unknown option \"" + Shown(name) + "\""};
    }
  }
  if (operands.empty()) throw UsageError{"no model given"};
  if (operands.size() > 2) throw UsageError{"one model and at most one folder, please"};
  // Conflicts are tested after the loop so that the order of the options does not matter.
  if (options.asIs && (options.scale || options.offset || options.realSize))
    throw UsageError{"--as-is goes with neither --scale, --offset nor --real-size"};
  if (options.realSize && options.scale)
    throw UsageError{"--real-size and --scale each set the size; give one"};
  // With neither floor option given, the floor is on unless --as-is is set; a limit of 2 is then
  // refused, while 3 leaves one triangle for the model.
  if (options.maxTriangles <= kFloorTriangles && options.floor.value_or(!options.asIs))
    throw UsageError{"--max-triangles " + std::to_string(options.maxTriangles) +
                     " leaves no room beside the floor's 2 triangles; --no-floor leaves it out"};
  options.model = std::string(operands[0]);
  if (operands.size() == 2) options.folder = std::string(operands[1]);
  return Request::Import;
}

}  // namespace quorvale_import
