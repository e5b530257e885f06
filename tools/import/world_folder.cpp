/*
 * Works out the folders an import uses and fills a world's data folder with the shipped pictures
 * it lacks. Names are looked up without regard to case, so a folder or picture already there under
 * other capitals is used instead of being doubled.
 */
#include "world_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "import_error.h"
#include "world_writer.h"

namespace quorvale_import {
namespace fs = std::filesystem;
namespace {

// Only A to Z are folded, whatever the locale. Names of different lengths never match, as
// std::equal is given both ends.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// A shipped picture is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

std::string ReadPicture(const fs::path& path) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || !in || size > kMaxPictureBytes)
    throw ImportError(Shown(path.string()) + ": cannot read the shipped picture");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size))
    throw ImportError(Shown(path.string()) + ": cannot read the shipped picture");
  return bytes;
}

}  // namespace

// The exact name wins; otherwise DATA is picked before Data, since A sorts before a. A missing
// folder ends the loop at once through ec and gives nullopt instead of throwing.
std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  std::vector<std::string> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) found.push_back(entry);
  }
  if (found.empty()) return std::nullopt;
  // Byte order, as the program picks among several, so both agree.
  return folder / *std::min_element(found.begin(), found.end());
}

// The fallback is the lower-case name, which need not exist yet.
fs::path DataFolderOf(const fs::path& folder) {
  return FindIgnoringCase(folder, "data").value_or(folder / "data");
}

// models/ship.glb gives models/ship, and a plain ship gives ship-world.
fs::path DefaultFolderFor(const fs::path& model) {
  fs::path folder = model;
  folder.replace_extension();
  // A model without an extension would name itself.
  if (folder == model) folder += "-world";
  return folder;
}

fs::path ShippedPicturesFor(const fs::path& toolFolder) {
  return (toolFolder / QUORVALE_DATA_FROM_BIN).lexically_normal();
}

int CopyMissingPictures(const fs::path& shipped, const fs::path& dataFolder) {
  std::vector<std::string> missing;
  for (const char* picture : kPictures)
    if (!FindIgnoringCase(dataFolder, picture)) missing.push_back(picture);
  std::error_code ec;
  // All the missing pictures are looked for before the first is written, so an incomplete
  // installation leaves the data folder as it was.
  for (const std::string& picture : missing)
    if (!fs::is_regular_file(shipped / picture, ec))
      throw ImportError("the shipped picture " + picture + " is not in " +
                        Shown(shipped.string()) + "; is Quorvale installed?");
  for (const std::string& picture : missing)
    WriteWhole(dataFolder / picture, ReadPicture(shipped / picture), false);
  return static_cast<int>(missing.size());
}

}  // namespace quorvale_import
