// Data files on Windows. The file system ignores case already, so a path
// resolves as given; what ResolvePath adds is the name as it stands on
// disk, which the errors give ("data/ODD.BMP" for "Data\odd.bmp").
#include "host/files.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/values.h"
#include "host/file_input/file_access.h"
#include "host/posix/end_signals.h"
#include "host/windows/wide_text.h"

namespace host {
namespace {

// The name of `path`'s last component as the folder lists it; empty when
// it is not there. Wildcards are never looked up, so that "*" cannot
// stand for whatever file comes first.
std::string NameOnDisk(const std::string& path) {
  const std::string last = path.substr(path.find_last_of('/') + 1);
  if (last.empty() || last == "." || last == ".." ||
      last.find_first_of("*?") != std::string::npos)
    return {};
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileW(windows::Widened(path).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return {};
  FindClose(h);
  return windows::Narrowed(found.cFileName);
}

bool IsDrive(const std::string& part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

[[noreturn]] void NotRegular(const char* kind, const std::string& shown) {
  base::Raise(base::ErrorKind::FileNotFound, std::string("not a regular file (") + kind + ")",
              shown);
}

[[noreturn]] void RaiseFor(DWORD error, const std::string& shown) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      base::Raise(base::ErrorKind::PermissionDenied, {}, shown);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      // Another program holds the file shut: denied, and said why.
      base::Raise(base::ErrorKind::PermissionDenied, windows::SystemMessage(error), shown);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
      base::Raise(base::ErrorKind::FileNotFound, {}, shown);
    default:
      base::Raise(base::ErrorKind::FileNotFound, windows::SystemMessage(error), shown);
  }
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string normal = path;
  std::replace(normal.begin(), normal.end(), '\\', '/');
  std::string out;
  std::size_t start = 0;
  // A drive or a share's root stays as written.
  if (normal.rfind("//", 0) == 0) {
    const std::size_t share = normal.find('/', normal.find('/', 2) + 1);
    if (share == std::string::npos) return normal;
    out = normal.substr(0, share + 1);
    start = share + 1;
  } else if (!normal.empty() && normal[0] == '/') {
    out = "/";
    start = 1;
  }
  bool found = true;
  for (;;) {
    const std::size_t slash = normal.find('/', start);
    const std::string part =
        normal.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string name;
    if (found && !IsDrive(part)) name = NameOnDisk(out + part);
    // Past the first component that is not there, the rest stands as given.
    if (name.empty() && !IsDrive(part) && part != "." && part != ".." && !part.empty())
      found = false;
    out += name.empty() ? part : name;
    if (slash == std::string::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(windows::Widened(ResolvePath(path)).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

// The open never waits: a pipe without a free instance fails at once, and
// nothing is read before the handle is known to be a file on a disk.
int OpenForReading(const std::string& asked, std::string& shown, std::uint64_t* size) {
  shown = ResolvePath(asked);
  const std::wstring wide = windows::Widened(shown);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    NotRegular("a folder", shown);
  const HANDLE h =
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_BUSY) NotRegular("a named pipe", shown);
    RaiseFor(error, shown);
  }
  const DWORD type = GetFileType(h);
  if (type != FILE_TYPE_DISK) {
    CloseHandle(h);
    NotRegular(type == FILE_TYPE_PIPE   ? "a named pipe"
               : type == FILE_TYPE_CHAR ? "a device"
                                        : "not a file",
               shown);
  }
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(h, &bytes)) {
    CloseHandle(h);
    base::Raise(base::ErrorKind::FileNotFound, "the file cannot be read", shown);
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    base::Raise(base::ErrorKind::OutOfMemory, "no file descriptor is left", shown);
  }
  if (size != nullptr) *size = static_cast<std::uint64_t>(bytes.QuadPart);
  return fd;
}

std::size_t ReadFully(int fd, char* dest, std::size_t count, const std::string& shown) {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  std::size_t got = 0;
  while (got < count) {
    host::EndIfRequested();
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
    DWORD n = 0;
    if (!ReadFile(h, dest + got, ask, &n, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      base::Raise(base::ErrorKind::FileNotFound,
                  "the file cannot be read (" + windows::SystemMessage(error) + ")", shown);
    }
    if (n == 0) break;
    got += n;
  }
  return got;
}

void CloseFile(int fd) { _close(fd); }

}  // namespace host
