// The only way the model reader reaches files: regular files inside the
// model's own folder, opened without blocking, each of a bounded size. A
// model names other files (buffers, material libraries); a hostile one may
// name /etc/passwd, "../../secret", a FIFO that blocks for ever or a device.
#pragma once

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvale_import {

// No file a model is read from may be larger than this: a model of the ten
// million triangles the importer holds at most is well under it in every
// common format.
constexpr std::uint64_t kMaxModelFileBytes = 1ull << 30;

// The folder's files as Assimp asks for them. Paths are taken relative to
// the working folder, as Assimp builds them from the model's path; a path
// that leads outside `folder` (absolute elsewhere, "..", a symbolic link
// out) is as absent as a file that does not exist, and so is anything not
// a regular file. Only reading is allowed.
class ConfinedIOSystem : public Assimp::IOSystem {
 public:
  // Throws ImportError when `folder` cannot be opened.
  explicit ConfinedIOSystem(const std::filesystem::path& folder,
                            std::uint64_t maxFileBytes = kMaxModelFileBytes);
  ~ConfinedIOSystem() override;
  ConfinedIOSystem(const ConfinedIOSystem&) = delete;
  ConfinedIOSystem& operator=(const ConfinedIOSystem&) = delete;

  bool Exists(const char* path) const override;
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;
  void Close(Assimp::IOStream* stream) override;
  bool ComparePaths(const char* one, const char* two) const override;

  // The file descriptor of `path` opened for reading under the rules
  // above, and its size in `size` when asked; or -1 with `why` saying in
  // plain words what was refused.
  int OpenInside(const std::string& path, std::string& why,
                 std::uint64_t* size = nullptr) const;

  // The first file refused other than for not existing, and why, for the
  // message of a model that then cannot be read: "fifo.bin: not a regular
  // file". Empty when none was.
  const std::string& FirstRefusal() const { return firstRefusal_; }
  // Every file refused so, in the order asked, each once: "a.obj: outside
  // the model's folder; fifo.bin: not a regular file", the first few
  // only, and how many more. Empty when none was.
  std::string Refusals() const;

 private:
  int OpenChecked(const std::string& path, std::string& why, std::uint64_t* size) const;

  std::filesystem::path folder_;  // absolute, lexically normal
  int folderFd_ = -1;
  std::uint64_t maxFileBytes_;
  mutable std::string firstRefusal_;
  mutable std::vector<std::string> refusals_;  // the first few, each once
  mutable std::size_t moreRefusals_ = 0;
};

}  // namespace quorvale_import
