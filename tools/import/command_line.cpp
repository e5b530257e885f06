/*
 * Carries one import from the command line to a written world folder and an exit status. Main
 * parses the options, runs Import and turns what it throws into one line on the error stream.
 * Import first refuses what it may not replace, then reads, simplifies and places the model and
 * builds its texts in memory, and only after that starts to write. The world file comes last, and
 * an undo list removes newly created files and folders if a step before the end throws.
 */
#include "command_line.h"

#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "floor.h"
#include "help_text.h"
#include "import_error.h"
#include "import_report.h"
#include "materials_writer.h"
#include "start_writer.h"
#include "model_reader.h"
#include "options_parser.h"
#include "pictures.h"
#include "placing.h"
#include "simplify.h"
#include "triangle_looks.h"
#include "world_folder.h"
#include "world_writer.h"

namespace quorvale_import {
namespace fs = std::filesystem;
namespace {

// What one import made, undone unless the import completes: files and
// folders it created, never what was there before.
class Made {
 public:
  ~Made() {
    if (kept_) return;
    std::error_code ec;
    // Newest first, so that files go before the folder holding them: fs::remove takes a folder
    // only when it is empty. The error code keeps the destructor from throwing, and a listed path
    // that never came to exist does no harm.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, ec);
  }
  // Makes `folder` and the folders above it that are missing.
  void Folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks upwards until something exists. For a/b/data where only a exists it collects a/b/data
    // and then a/b, and the loop below creates them in reverse. symlink_status does not follow
    // links, so a dangling link counts as existing.
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
         at = at.parent_path()) {
      missing.push_back(at);
      // A root is its own parent, so without this a root that cannot be looked up would loop for
      // ever.
      if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (!fs::create_directory(*it, ec) && ec)
        throw ImportError(Shown(it->string()) + ": cannot make the folder: " + ec.message());
      // Recorded one by one, so a failure on a deeper folder still undoes those above it.
      made_.push_back(*it);
    }
  }
  // Only records the path; the caller must first make sure that the file is new, or undoing would
  // delete an older one.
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
    // An empty reason means the program can read the picture, so it stays.
    if (why.empty()) continue;
    if (!force)
      throw ImportError(Shown(found->string()) + " is a picture the program cannot read (" +
                        Shown(why, 240) + "); --force replaces it");
    replace.push_back(*found);
  }
  return replace;
}

}  // namespace

std::string Import(const Options& options, const fs::path& shipped, std::string* up,
                   std::string* simplified) {
  const fs::path folder = options.folder.value_or(DefaultFolderFor(options.model));
  const fs::path data = DataFolderOf(folder);
  // A file already there under another case, such as WORLD.TXT, is the one checked and written, so
  // no second world appears beside it.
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
  // Converted before the model is read, so a bad picture fails while nothing has been written yet.
  if (options.picture) odd = BmpFromPicture(*options.picture);

  Model model = ReadModelConfined(options.model, options.up);
  if (up != nullptr) *up = model.up;
  // Emptied before repeats are dropped and triangles simplified, so both steps work without the
  // model's looks.
  if (!options.looks) model.looks = ModelLooks{};
  const std::size_t dropped = DropFlatAndRepeatedWithLooks(model.triangles, model.looks);
  if (model.triangles.empty())
    throw ImportError(Shown(options.model.string()) + ": every triangle is flat or a repeat");
  // With neither floor option given, --as-is means no floor and everything else gets one.
  const bool floor = options.floor.value_or(!options.asIs);
  // The floor's triangles count towards the limit: 32767 with a floor leaves 32765 for the model.
  const std::size_t budget = options.maxTriangles - (floor ? kFloorTriangles : 0);
  // Counted after flat and repeated triangles are gone, so dropping those alone does not make the
  // world count as simplified.
  const std::size_t read = model.triangles.size();
  Simplified how = Simplified::No;
  std::vector<OGLUtils::WorldTriangle> triangles =
      SimplifyWithLooks(model.triangles, model.looks, budget, &how);
  model.triangles = {};
  if (simplified != nullptr) *simplified = SimplifiedWords(how, read, triangles.size());

  std::size_t kept = 0;  // the model's own, without the floor
  const Placement placement = PlaceAsAsked(options, model.metresPerUnit, floor, triangles, kept);

  WorldHeader header;
  header.source = options.model.filename().string();
  // Zero stands for not simplified: 40000 read and 32765 kept gives 40000, while 500 read and 500
  // kept gives 0. The report below tests this same field.
  header.simplifiedFrom = kept < read ? read : 0;
  header.unusable = model.unusable;
  header.scale = placement.scale;
  header.offset = placement.offset;
  header.up = model.up;
  header.dropped = dropped;
  header.floor = floor;
  const std::string text = WorldText(header, triangles);
  const fs::path materialsPath =
      FindIgnoringCase(data, kMaterialsFile).value_or(data / kMaterialsFile);
  const bool looks = model.looks.Any();
  MaterialFiles materials;
  if (looks) materials = MaterialsFor(model.looks, options.model.filename().string());
  const fs::path startPath = FindIgnoringCase(data, kStartFile).value_or(data / kStartFile);
  // Runs parallel to materials.pictures: the writing loop below pairs path i with picture i, so
  // the order must stay the same. Without looks both are empty.
  std::vector<fs::path> lookPaths;
  for (const auto& [name, bytes] : materials.pictures)
    lookPaths.push_back(FindIgnoringCase(data, name).value_or(data / name));
  if (!options.force) {
    // The looks of another world would be drawn on this one.
    for (const fs::path& p : lookPaths)
      if (fs::exists(fs::symlink_status(p, ec)))
        throw ImportError(Shown(p.string()) + " already exists; --force replaces it");
    // Refused even when this model has no looks, because the file would then be removed further
    // down.
    if (fs::exists(fs::symlink_status(materialsPath, ec)))
      throw ImportError(Shown(materialsPath.string()) + " already exists; --force replaces it");
    // Another world's start would set the player somewhere in this one.
    if (fs::exists(fs::symlink_status(startPath, ec)))
      throw ImportError(Shown(startPath.string()) + " already exists; --force replaces it");
  }

  // Declared after the refusals and before the first write, so that an exception from here on runs
  // its destructor.
  Made made;
  made.Folders(data);
  for (const fs::path& bad : replace) fs::remove(bad, ec);
  if (options.picture) {
    // Asked before the write, since afterwards the file exists either way. Only a file that was
    // not there goes on the undo list; the same pattern repeats for each file below.
    const bool existed = fs::exists(fs::symlink_status(oddPath, ec));
    WriteWhole(oddPath, odd, true);
    if (!existed) made.File(oddPath);
  }
  // Listed before the copying, so that a copy failing half way is undone too. An ODD.BMP just
  // written from --picture is found here and not listed again.
  for (const char* picture : kPictures)
    if (!FindIgnoringCase(data, picture)) made.File(data / picture);
  int copied = CopyMissingPictures(shipped, data);
  // The looks before the world, each file whole: the program reads them
  // only beside a world, and an old world's looks do not outlive it.
  for (std::size_t i = 0; i < lookPaths.size(); ++i) {
    const bool existed = fs::exists(fs::symlink_status(lookPaths[i], ec));
    WriteWhole(lookPaths[i], materials.pictures[i].second, true);
    if (!existed) made.File(lookPaths[i]);
  }
  if (looks) {
    const bool existed = fs::exists(fs::symlink_status(materialsPath, ec));
    WriteWhole(materialsPath, materials.text, true);
    if (!existed) made.File(materialsPath);
  } else if (fs::exists(fs::symlink_status(materialsPath, ec))) {
    // Without --force an existing file was already refused above, so this removal belongs to a
    // forced import.
    fs::remove(materialsPath, ec);
    if (ec)
      throw ImportError(Shown(materialsPath.string()) + ": cannot remove the old world's looks: " +
                        ec.message());
  }
  if (placement.start) {
    const bool existed = fs::exists(fs::symlink_status(startPath, ec));
    WriteWhole(startPath, StartText(*placement.start, options.model.filename().string()), true);
    if (!existed) made.File(startPath);
  } else if (fs::exists(fs::symlink_status(startPath, ec))) {
    fs::remove(startPath, ec);
    if (ec)
      throw ImportError(Shown(startPath.string()) + ": cannot remove the old world's start: " +
                        ec.message());
  }
  const bool worldExisted = fs::exists(fs::symlink_status(world, ec));
  WriteWhole(world, text, options.force);
  if (!worldExisted) made.File(world);
  // Must follow the last write. From here the world stays, even if building the report line
  // throws.
  made.Keep();

  ImportFacts facts;
  facts.model = options.model.string();
  facts.world = world.string();
  facts.kept = kept;
  facts.read = read;
  facts.simplified = header.simplifiedFrom > 0;
  facts.floor = floor;
  facts.placement = placement;
  facts.up = model.up;
  facts.looks = looks;
  facts.looksRuns = materials.runs;
  facts.looksPictures = materials.pictures.size();
  facts.notes = model.looks.notes;
  if (options.picture) facts.picture = options.picture->filename().string();
  facts.replaced = !replace.empty();
  facts.copied = copied;
  facts.dropped = dropped;
  facts.unusable = model.unusable;
  facts.notANumber = model.notANumber;
  facts.notRead = model.notRead;
  return ImportLine(facts);
}

int Main(int argc, const char* const* argv, const fs::path& shipped, std::ostream& out,
         std::ostream& err) {
  Options options;
  try {
    switch (Parse(argc, argv, options)) {
      case Request::Help:
        out << HelpText();
        return 0;
      case Request::Version:
        // The literals join at compile time, so QUORVALE_VERSION must itself be a string literal.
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
    std::string up, simplified;
    const std::string line = Import(options, shipped, &up, &simplified);
    out << line << "\n";
    // Which way up the model was taken, where a user looking at a model on
    // its back will look first, with how to change it.
    err << "quorvale-import: " << Shown(options.model.string()) << ": taken as " << up << "\n";
    // A simplification coarser than the usual one, which the line above
    // cannot tell apart.
    if (!simplified.empty())
      err << "quorvale-import: " << Shown(options.model.string()) << ": " << simplified << "\n";
    return 0;
  } catch (const ImportError& e) {
    // ImportError derives from std::exception, so its handler has to stand before the general one.
    // Each of these handlers falls through to the final return of 1.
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
