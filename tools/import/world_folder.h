// The folder an import fills: FOLDER/data/world.txt with the two texture
// pictures beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvale_import {

// The program finds its data folder and pictures without regard to case
// ("data/world.txt", "Data\ODD.BMP"), so an existing folder is found the
// same way.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      const std::string& name);

// FOLDER's data folder: an existing one under any case of "data", or
// FOLDER/data (not made here).
std::filesystem::path DataFolderOf(const std::filesystem::path& folder);

// The default FOLDER for a model: its name without the extension, beside
// it ("rooms/hall.obj" gives "rooms/hall").
std::filesystem::path DefaultFolderFor(const std::filesystem::path& model);

// The pictures every world needs.
inline constexpr const char* kPictures[] = {"ODD.BMP", "LIGHTS.BMP"};

// Where the shipped pictures lie for a tool in `toolFolder`: the installed
// data folder, at the same place relative to the binaries as at install.
std::filesystem::path ShippedPicturesFor(const std::filesystem::path& toolFolder);

// Copies each picture `dataFolder` lacks from `shipped`; the ones it has
// (under any case) are kept. Throws ImportError, before anything is
// copied, when a picture is needed that `shipped` does not hold.
// Returns how many were copied.
int CopyMissingPictures(const std::filesystem::path& shipped,
                        const std::filesystem::path& dataFolder);

}  // namespace quorvale_import
