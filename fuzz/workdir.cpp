/*
 * Keeps one folder path for the whole process: EnterPrivateWorkDir sets it, and the exit handler
 * deletes the tree it names. Entering comes first, because the file writer and the image check are
 * given paths relative to the working directory.
 */
#include "workdir.h"

#include "base/values.h"
#include "world/textures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzzing {
namespace {

// First used before atexit registers RemoveFolder, so this static is destroyed after that handler
// has run and the handler still reads a live path.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void EnterPrivateWorkDir() {
  if (!Folder().empty()) return;
  // mkdtemp writes the chosen name over the six X characters, so the pattern must be a mutable
  // string and holds the real path afterwards.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quorvale-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  Folder() = pattern;
  std::filesystem::create_directory(Folder() / "data");
  std::filesystem::current_path(Folder());
  std::atexit(RemoveFolder);
}

void WriteFile(const std::string& relativePath, const std::uint8_t* data,
               std::size_t size) {
  std::FILE* f = std::fopen(relativePath.c_str(), "wb");
  if (f == nullptr) {
    std::perror(relativePath.c_str());
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void LoadImageOrNamedError(const char* askedAs, int minSide) {
  OGLUtils::PixelArray pixels;
  // Negative starting sizes make a loader that returns without setting them fail the check below,
  // even with minSide 0. Three bytes are expected per pixel, so 2 x 2 needs 12; the 64-bit product
  // cannot wrap as a 32-bit one could.
  std::int32_t height = -7, width = -7;
  try {
    OGLUtils::LoadTextureImage(askedAs, pixels, height, width);
    if (width < minSide || height < minSide ||
        pixels.size() != 3ull * static_cast<std::uint64_t>(width) *
                             static_cast<std::uint64_t>(height))
      __builtin_trap();
  } catch (const base::RuntimeError& e) {
    if (e.File().empty()) __builtin_trap();
  }
}

}  // namespace fuzzing
