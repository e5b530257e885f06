#include "command_line.h"

#include <charconv>
#include <exception>
#include <new>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "import_error.h"
#include "model_reader.h"
#include "placement.h"
#include "simplify.h"
#include "world_folder.h"
#include "world_writer.h"

namespace quorvale_import {
namespace fs = std::filesystem;
namespace {

constexpr const char* kHelp =
    "Usage: quorvale-import [OPTION]... MODEL [FOLDER]\n"
    "Turn a 3D model into a world folder that Quorvale plays.\n"
    "\n"
    "MODEL may be in any format Assimp reads: OBJ, glTF 2.0 and GLB, PLY, STL,\n"
    "3DS, COLLADA, FBX and more. The tool writes FOLDER/data/world.txt and puts\n"
    "the pictures ODD.BMP and LIGHTS.BMP beside it unless FOLDER has them.\n"
    "FOLDER is the model's name beside it unless given. Play the world with\n"
    "'quorvale FOLDER', or by starting the program inside FOLDER.\n"
    "\n"
    "The model is turned to stand y up, its lowest point on the ground, and by\n"
    "default scaled to 10 units across and set down ahead of the start point,\n"
    "where the first view shows it. A model of more triangles than a world\n"
    "holds (32767) is simplified.\n"
    "\n"
    "Options:\n"
    "  --scale S            scale the model by S instead of fitting it\n"
    "  --offset X,Y,Z       move the scaled model by X,Y,Z instead of setting\n"
    "                       it down ahead of the start point\n"
    "  --as-is              neither scale nor move it (a model that already\n"
    "                       is a level to walk inside)\n"
    "  --max-triangles N    simplify to at most N triangles (1 to 32767)\n"
    "  --force              replace an existing world.txt\n"
    "  -h, --help           show this help and end\n"
    "  --version            show the version and end\n"
    "  --                   end of options: the next words are MODEL and FOLDER\n"
    "\n"
    "Exit status: 0 when the world was written, 1 when the import failed,\n"
    "2 for a command line that cannot be used.\n";

struct UsageError {
  std::string what;
};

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

std::size_t MaxTrianglesFrom(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end || value < 1 || value > kWorldTriangleLimit)
    throw UsageError{"--max-triangles needs a whole number from 1 to 32767, not \"" +
                     Shown(text) + "\""};
  return value;
}

enum class Request { Import, Help, Version };

Request Parse(int argc, const char* const* argv, Options& options) {
  std::vector<std::string_view> operands;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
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
  if (options.asIs && (options.scale || options.offset || options.realSize))
    throw UsageError{"--as-is goes with neither --scale, --offset nor --real-size"};
  if (options.realSize && options.scale)
    throw UsageError{"--real-size and --scale each set the size; give one"};
  options.model = std::string(operands[0]);
  if (operands.size() == 2) options.folder = std::string(operands[1]);
  return Request::Import;
}

// Six significant digits: enough for a person, and the header has them all.
std::string Brief(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string Import(const Options& options, const fs::path& shipped) {
  const fs::path folder = options.folder.value_or(DefaultFolderFor(options.model));
  const fs::path data = DataFolderOf(folder);
  const fs::path world = FindIgnoringCase(data, "world.txt").value_or(data / "world.txt");
  std::error_code ec;
  if (!options.force && fs::exists(fs::symlink_status(world, ec)))
    throw ImportError(Shown(world.string()) + " already exists; --force replaces it");

  Model model = ReadModelConfined(options.model, options.up);
  const std::size_t read = model.triangles.size();
  std::vector<OGLUtils::WorldTriangle> triangles = Simplify(model.triangles, options.maxTriangles);
  model.triangles = {};
  if (triangles.empty())
    throw ImportError(Shown(options.model.string()) + ": simplifying left no triangles");

  Placement placement;
  if (!options.asIs) placement = PlaceInView(BoundsOf(triangles), options.scale, options.offset);
  Apply(placement, triangles);

  WorldHeader header;
  header.source = options.model.filename().string();
  header.simplifiedFrom = triangles.size() < read ? read : 0;
  header.unusable = model.unusable;
  header.scale = placement.scale;
  header.offset = placement.offset;
  const std::string text = WorldText(header, triangles);

  fs::create_directories(data, ec);
  if (ec) throw ImportError(Shown(data.string()) + ": cannot make the folder: " + ec.message());
  int copied = CopyMissingPictures(shipped, data);
  WriteWhole(world, text, options.force);

  std::string line = Shown(options.model.string()) + ": " + Triangles(triangles.size());
  if (header.simplifiedFrom > 0) line += " (simplified from " + std::to_string(read) + ")";
  line += " written to " + Shown(world.string()) + " at scale " + Brief(placement.scale) +
          ", offset " + Brief(placement.offset[0]) + "," + Brief(placement.offset[1]) + "," +
          Brief(placement.offset[2]);
  if (copied > 0) line += copied == 2 ? "; both pictures copied" : "; one picture copied";
  if (model.unusable > 0)
    line += "; " + Triangles(model.unusable) + " left out for corners beyond single precision";
  return line;
}

int Main(int argc, const char* const* argv, const fs::path& shipped, std::ostream& out,
         std::ostream& err) {
  Options options;
  try {
    switch (Parse(argc, argv, options)) {
      case Request::Help:
        out << kHelp;
        return 0;
      case Request::Version:
        out << "quorvale-import " QUORVALE_VERSION "\n";
        return 0;
      case Request::Import:
        break;
    }
  } catch (const UsageError& e) {
    err << "quorvale-import: " << e.what << " (see quorvale-import --help)\n";
    return 2;
  }
  try {
    out << Import(options, shipped) << "\n";
    return 0;
  } catch (const ImportError& e) {
    err << "quorvale-import: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    err << "quorvale-import: " << Shown(options.model.string()) << ": out of memory\n";
  } catch (const std::exception& e) {
    // Whatever a library below throws still ends in one line, not an abort.
    err << "quorvale-import: " << Shown(options.model.string()) << ": " << Shown(e.what()) << "\n";
  }
  return 1;
}

}  // namespace quorvale_import
