/*
 * Turns triangles into the text of a world file, and puts bytes on disk in one step. WorldText
 * builds its whole text in memory and touches no file. WriteWhole takes bytes through
 * TemporaryFile: the constructor makes a hidden file beside the target, Write fills and closes it,
 * and MoveIntoPlace gives it the target's name. Write runs once and before MoveIntoPlace, since it
 * closes the descriptor. A failed write or rename is thrown as ImportError, and the destructor
 * then removes the temporary file.
 */
#include "world_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "import_error.h"

namespace quorvale_import {
namespace {

// to_chars without a precision gives the fewest digits that read back as the same value. The
// longest double, such as -2.2250738585072014e-308, takes 24 characters, so the buffer has room to
// spare.
template <typename T>
std::string Shortest(T value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void AppendFloat(std::string& out, float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

std::string Failure(const std::filesystem::path& path, const char* what, int error) {
  return Shown(path.string()) + ": " + what + ": " + std::strerror(error);
}

// The temporary file of one write, removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) : target_(target) {
    // The same folder keeps both names on one file system, which rename needs. A bare world.txt
    // becomes ./.world.txt.XXXXXX, and mkstemp writes its own letters over the X's in path_.
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    path_ = (folder / hidden).string();
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw ImportError(Failure(target, "cannot write", errno));
    // mkstemp makes the file private; give it the mode a new file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // write may take only part of the bytes, so the loop goes on with the rest. A return of 0
      // sets no errno, hence EIO.
      if (n <= 0) throw ImportError(Failure(target_, "cannot write", n < 0 ? errno : EIO));
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // On disk before the rename, so that a crash cannot leave the new name
    // on an empty file.
    if (::fsync(fd_) != 0 && errno != EINVAL)
      throw ImportError(Failure(target_, "cannot write", errno));
    // Forgotten before close, so that a failing close does not make the destructor close the same
    // number again.
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw ImportError(Failure(target_, "cannot write", errno));
  }

  // Without `replace` the rename itself refuses an existing name, so no other program can slip a
  // file in between a check and the rename.
  void MoveIntoPlace(bool replace) {
    const char* to = target_.c_str();
    if (replace) {
      if (::rename(path_.c_str(), to) != 0) throw ImportError(Failure(target_, "cannot write", errno));
    } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
      int error = errno;
      if (error != EINVAL && error != ENOSYS) throw Refused(error);
      // A file system without that rename: a hard link refuses an existing
      // name just as well.
      if (::link(path_.c_str(), to) != 0) throw Refused(errno);
      ::unlink(path_.c_str());
    }
    // An empty path tells the destructor there is nothing left to remove; after a throw above it
    // still holds the name.
    path_.clear();
  }

 private:
  ImportError Refused(int error) const {
    if (error == EEXIST) return ImportError(Shown(target_.string()) + " already exists");
    return ImportError(Failure(target_, "cannot write", error));
  }

  std::filesystem::path target_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace

std::string Triangles(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " triangle" : " triangles");
}

std::string FloatText(float value) { return Shortest(value); }
std::string DoubleText(double value) { return Shortest(value); }

std::string WorldText(const WorldHeader& header,
                      const std::vector<OGLUtils::WorldTriangle>& triangles) {
  std::string out;
  // A guess at 48 bytes a corner to spare regrowth: 2 triangles reserve 256 + 2 * 3 * 48 = 544.
  // Longer text still fits, as the string grows.
  out.reserve(256 + triangles.size() * 3 * 48);
  out += "// Quorvale world made by quorvale-import from " + Shown(header.source) + "\n";
  out += "// " + Triangles(triangles.size());
  if (header.simplifiedFrom > 0)
    out += ", simplified from " + std::to_string(header.simplifiedFrom);
  out += "\n";
  if (header.unusable > 0)
    out += "// " + std::to_string(header.unusable) +
           " triangles of the model left out: corners beyond the numbers a world holds\n";
  out += "// placed at scale " + DoubleText(header.scale) + ", offset " +
         DoubleText(header.offset[0]) + " " + DoubleText(header.offset[1]) + " " +
         DoubleText(header.offset[2]) + " (world = scale * model + offset, y up)\n";
  if (!header.up.empty()) out += "// " + Shown(header.up) + "\n";
  if (header.dropped > 0)
    out += "// " + Triangles(header.dropped) + " of the model left out: flat or repeated\n";
  if (header.floor) out += "// the last 2 triangles are the floor under the model\n";
  out += "// every three lines are one triangle, a corner a line: x y z u v\n";
  out += "NUMPOLLIES " + std::to_string(triangles.size()) + "\n";
  for (const auto& t : triangles)
    for (const auto& c : t.Corners) {
      AppendFloat(out, c.x);
      out += ' ';
      AppendFloat(out, c.y);
      out += ' ';
      AppendFloat(out, c.z);
      out += ' ';
      AppendFloat(out, c.u);
      out += ' ';
      AppendFloat(out, c.v);
      out += '\n';
    }
  return out;
}

void WriteWhole(const std::filesystem::path& target, std::string_view bytes, bool replace) {
  TemporaryFile file(target);
  file.Write(bytes);
  file.MoveIntoPlace(replace);
}

}  // namespace quorvale_import
