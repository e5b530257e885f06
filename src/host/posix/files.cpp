#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/values.h"
#include "host/file_input/file_access.h"
#include "host/posix/end_signals.h"

namespace host {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entries of `folder` whose names equal `name` ignoring case, in byte
// order, so the choice never depends on the order the file system lists
// them in.
std::vector<std::string> MatchesInFolder(const std::string& folder, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  std::vector<std::string> found;
  if (ec) return found;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (base::SameIgnoringCase(entry, name)) found.push_back(entry);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Resolves parts[i..] below `prefix` (empty or ending in "/") into `out`.
// The exact name is kept where it exists; otherwise each case-blind match
// is tried in turn, and the first under which the rest resolves wins.
bool ResolveFrom(const std::string& prefix, const std::vector<std::string>& parts,
                 std::size_t i, std::string& out) {
  const std::string& part = parts[i];
  auto descend = [&](const std::string& name) {
    std::string next = prefix + name;
    if (i + 1 == parts.size()) {
      out = next;
      return Exists(next);
    }
    return ResolveFrom(next + "/", parts, i + 1, out);
  };
  if (part.empty() || part == "." || part == "..") return descend(part);
  if (Exists(prefix + part) && descend(part)) return true;
  for (const std::string& match : MatchesInFolder(prefix, part))
    if (match != part && descend(match)) return true;
  return false;
}

// What stands where a regular file should, as a user would call it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

}  // namespace

// The one way a data file is opened. The open itself never waits (a named
// pipe with no writer would hold a plain open for ever, deaf to every key),
// and nothing is read before the descriptor is known to be a regular file.
// `shown` becomes the name errors give: the file as found on disk.
int OpenForReading(const std::string& asked, std::string& shown, std::uint64_t* size) {
  shown = ResolvePath(asked);
  const int fd = ::open(shown.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  auto notRegular = [&](mode_t mode) {
    base::Raise(base::ErrorKind::FileNotFound,
                std::string("not a regular file (") + KindOf(mode) + ")", shown);
  };
  struct stat st;
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM)
      base::Raise(base::ErrorKind::PermissionDenied, {}, shown);
    if (error == ENOENT || error == ENOTDIR) base::Raise(base::ErrorKind::FileNotFound, {}, shown);
    // A socket cannot be opened at all; say what it is.
    if (::stat(shown.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) notRegular(st.st_mode);
    base::Raise(base::ErrorKind::FileNotFound, std::strerror(error), shown);
  }
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    base::Raise(base::ErrorKind::FileNotFound, "the file cannot be read", shown);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    notRegular(st.st_mode);
  }
  if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

// Up to `count` bytes, fewer only at the end of the file. A signal that
// asks the program to end is honoured between reads, and interrupts a read
// that waits on a slow device.
std::size_t ReadFully(int fd, char* dest, std::size_t count, const std::string& shown) {
  std::size_t got = 0;
  while (got < count) {
    host::EndIfRequested();
    const ssize_t n = ::read(fd, dest + got, count - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      base::Raise(base::ErrorKind::FileNotFound,
                  std::string("the file cannot be read (") + std::strerror(errno) + ")", shown);
    }
  }
  return got;
}

void CloseFile(int fd) { ::close(fd); }

std::string ResolvePath(const std::string& path) {
  std::string normal = path;
  std::replace(normal.begin(), normal.end(), '\\', '/');
  if (normal.empty() || Exists(normal)) return normal;
  std::string root;
  std::size_t start = 0;
  if (normal[0] == '/') {
    root = "/";
    start = 1;
  }
  std::vector<std::string> parts;
  for (;;) {
    std::size_t slash = normal.find('/', start);
    parts.push_back(normal.substr(start, slash == std::string::npos ? slash : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  if (ResolveFrom(root, parts, 0, out)) return out;
  // Nothing by that name: the folders that do exist keep their names as on
  // disk, so that an error names what the user has.
  out = root;
  std::size_t i = 0;
  for (; i + 1 < parts.size(); ++i) {
    std::string folder = out + parts[i];
    if (!Exists(folder)) {
      const auto matches = MatchesInFolder(out, parts[i]);
      if (matches.empty()) break;
      folder = out + matches.front();
    }
    out = folder + "/";
  }
  for (; i < parts.size(); ++i) out += parts[i] + (i + 1 < parts.size() ? "/" : "");
  return out;
}

bool PathExists(const std::string& path) { return Exists(ResolvePath(path)); }

}  // namespace host
