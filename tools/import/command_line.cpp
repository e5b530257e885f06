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

#include "floor.h"
#include "import_error.h"
#include "model_reader.h"
#include "pictures.h"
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
    "The model is turned to stand y up (STL and 3MF are taken as z up, COLLADA\n"
    "and FBX as they declare, the rest as y up), set on a floor of its own, and by\n"
    "default sized and set down ahead of the start point, where the first view\n"
    "shows it whole and clear of the title. A model of more triangles than a\n"
    "world holds (32767) is simplified. Its own textures and texture coordinates\n"
    "do not change the look: the program makes every world's picture\n"
    "coordinates itself, from data/ODD.BMP.\n"
    "\n"
    "Options:\n"
    "  --up AXIS            the file's axis that points up: x, y, z, -x, -y or -z\n"
    "  --real-size          keep the size the file declares (glTF metres, COLLADA\n"
    "                       units, FBX units, STL millimetres, others metres) at\n"
    "                       0.375 units a metre, so the walker's eye is at 1.6 m\n"
    "  --scale S            scale the model by S instead of fitting it\n"
    "  --offset X,Y,Z       move the scaled model by X and Z and set its lowest\n"
    "                       point at height Y, instead of setting it down ahead\n"
    "  --as-is              neither scale nor move it (a model that already\n"
    "                       is a level to walk inside); no floor unless --floor\n"
    "  --floor, --no-floor  add a level floor under the model, or leave it out\n"
    "  --picture IMAGE      use IMAGE (PNG, JPEG, TGA or BMP) as data/ODD.BMP\n"
    "  --max-triangles N    simplify to at most N triangles (1 to 32767), the\n"
    "                       floor's 2 included\n"
    "  --force              replace an existing world.txt, data/ODD.BMP for\n"
    "                       --picture, and pictures the program cannot read\n"
    "  -h, --help           show this help and end\n"
    "  --version            show the version and end\n"
    "  --                   end of options: the next words are MODEL and FOLDER\n"
    "\n"
    "Every model is read in a process of its own with bounded memory (2 GiB),\n"
    "stack (64 MiB), processor time (60 s), time (120 s) and open files (64),\n"
    "from files inside its own folder only, each at most 1 GiB.\n"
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
  if (options.maxTriangles <= kFloorTriangles && options.floor.value_or(!options.asIs))
    throw UsageError{"--max-triangles " + std::to_string(options.maxTriangles) +
                     " leaves no room beside the floor's 2 triangles; --no-floor leaves it out"};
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

namespace {

// What one import made, undone unless the import completes: files and
// folders it created, never what was there before.
class Made {
 public:
  ~Made() {
    if (kept_) return;
    std::error_code ec;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, ec);
  }
  // Makes `folder` and the folders above it that are missing.
  void Folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
         at = at.parent_path()) {
      missing.push_back(at);
      if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (!fs::create_directory(*it, ec) && ec)
        throw ImportError(Shown(it->string()) + ": cannot make the folder: " + ec.message());
      made_.push_back(*it);
    }
  }
  void File(const fs::path& file) { made_.push_back(file); }
  void Keep() { kept_ = true; }

 private:
  std::vector<fs::path> made_;
  bool kept_ = false;
};

// The pictures `data` already has that the program cannot read: refused
// unless --force, which replaces them. Returns those to replace.
std::vector<fs::path> UnreadablePictures(const fs::path& data, bool force) {
  std::vector<fs::path> replace;
  for (const char* picture : kPictures) {
    std::optional<fs::path> found = FindIgnoringCase(data, picture);
    if (!found) continue;
    std::string why = ProgramCannotRead(*found);
    if (why.empty()) continue;
    if (!force)
      throw ImportError(Shown(found->string()) + " is a picture the program cannot read (" +
                        Shown(why, 240) + "); --force replaces it");
    replace.push_back(*found);
  }
  return replace;
}

}  // namespace

std::string Import(const Options& options, const fs::path& shipped) {
  const fs::path folder = options.folder.value_or(DefaultFolderFor(options.model));
  const fs::path data = DataFolderOf(folder);
  const fs::path world = FindIgnoringCase(data, "world.txt").value_or(data / "world.txt");
  std::error_code ec;
  if (!options.force && fs::exists(fs::symlink_status(world, ec)))
    throw ImportError(Shown(world.string()) + " already exists; --force replaces it");
  const fs::path oddPath = FindIgnoringCase(data, kPictures[0]).value_or(data / kPictures[0]);
  if (options.picture && !options.force && fs::exists(fs::symlink_status(oddPath, ec)))
    throw ImportError(Shown(oddPath.string()) + " already exists; --force replaces it with " +
                      Shown(options.picture->string()));
  std::vector<fs::path> replace = UnreadablePictures(data, options.force);
  std::string odd;
  if (options.picture) odd = BmpFromPicture(*options.picture);

  Model model = ReadModelConfined(options.model, options.up);
  const std::size_t dropped = DropFlatAndRepeated(model.triangles);
  if (model.triangles.empty())
    throw ImportError(Shown(options.model.string()) + ": every triangle is flat or a repeat");
  const bool floor = options.floor.value_or(!options.asIs);
  const std::size_t budget = options.maxTriangles - (floor ? kFloorTriangles : 0);
  const std::size_t read = model.triangles.size();
  std::vector<OGLUtils::WorldTriangle> triangles = Simplify(model.triangles, budget);
  model.triangles = {};
  if (triangles.empty())
    throw ImportError(Shown(options.model.string()) + ": simplifying left no triangles");

  Placement placement;
  std::optional<double> scale = options.scale;
  if (options.realSize) scale = model.metresPerUnit * kUnitsPerMetre;
  if (!options.asIs) {
    try {
      placement = PlaceInView(triangles, scale, options.offset);
    } catch (const ImportError& e) {
      throw ImportError(Shown(options.model.string()) + ": " + e.what());
    }
  }
  Apply(placement, triangles);
  const std::size_t kept = triangles.size();  // the model's own, without the floor
  if (floor)
    for (const auto& t : FloorUnder(BoundsOf(triangles))) triangles.push_back(t);

  WorldHeader header;
  header.source = options.model.filename().string();
  header.simplifiedFrom = kept < read ? read : 0;
  header.unusable = model.unusable;
  header.scale = placement.scale;
  header.offset = placement.offset;
  header.up = model.up;
  header.dropped = dropped;
  header.floor = floor;
  const std::string text = WorldText(header, triangles);

  Made made;
  made.Folders(data);
  for (const fs::path& bad : replace) fs::remove(bad, ec);
  if (options.picture) {
    const bool existed = fs::exists(fs::symlink_status(oddPath, ec));
    WriteWhole(oddPath, odd, true);
    if (!existed) made.File(oddPath);
  }
  for (const char* picture : kPictures)
    if (!FindIgnoringCase(data, picture)) made.File(data / picture);
  int copied = CopyMissingPictures(shipped, data);
  const bool worldExisted = fs::exists(fs::symlink_status(world, ec));
  WriteWhole(world, text, options.force);
  if (!worldExisted) made.File(world);
  made.Keep();

  std::string line = Shown(options.model.string()) + ": " + Triangles(kept);
  if (header.simplifiedFrom > 0) line += " (simplified from " + std::to_string(read) + ")";
  if (floor) line += " and a floor of 2";
  line += " written to " + Shown(world.string()) + " at scale " + Brief(placement.scale) +
          ", offset " + Brief(placement.offset[0]) + "," + Brief(placement.offset[1]) + "," +
          Brief(placement.offset[2]) + "; " + model.up;
  if (options.picture) line += "; the picture from " + Shown(options.picture->filename().string());
  if (!replace.empty()) line += "; unreadable pictures replaced";
  if (copied > 0) line += copied == 2 ? "; both pictures copied" : "; one picture copied";
  if (dropped > 0) line += "; " + Triangles(dropped) + " flat or repeated left out";
  if (const std::size_t beyond = model.unusable - model.notANumber; beyond > 0)
    line += "; " + Triangles(beyond) + " left out for corners beyond single precision";
  if (model.notANumber > 0)
    line += "; " + Triangles(model.notANumber) + " left out for corners that are not numbers";
  if (!model.notRead.empty()) line += "; not read, as refused: " + model.notRead;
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
