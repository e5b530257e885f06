#include "workdir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzzing {
namespace {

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

}  // namespace fuzzing
