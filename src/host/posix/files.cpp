#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/values.h"
#include "host/posix/end_signals.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTextBlock = 256 * 1024;

// The first CR or LF in [p, stop), or stop. Up to 15 bytes after stop may
// be read (the buffer's spare bytes).
const char* FindLineEnd(const char* p, const char* stop) {
#if defined(__SSE2__)
  // Sixteen bytes a step for either byte: one pass, where memchr would need
  // one for each.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; p < stop; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int ends =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (ends != 0) return std::min(p + std::countr_zero(static_cast<unsigned>(ends)), stop);
  }
  return stop;
#else
  // The first LF, then the first CR before it.
  auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
  const char* end = lf != nullptr ? lf : stop;
  auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
  return cr != nullptr ? cr : end;
#endif
}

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

}  // namespace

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

// ---- TextInput --------------------------------------------------------------

TextInput::TextInput(const std::string& path) {
  static_assert(kReadSlack >= 15, "FindLineEnd reads up to 15 bytes past a block");
  static_assert(kLongestLine >= kTextBlock, "a line within one block is never cut");
  fd_ = OpenForReading(path, path_, &size_);
  unread_ = size_;
  buffer_.resize(kTextBlock + kReadSlack);
}

TextInput::~TextInput() { Close(); }

void TextInput::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  atEnd_ = true;
  pos_ = end_ = 0;
  // What a long line held goes with the file.
  std::string().swap(spill_);
}

void TextInput::LimitReading(std::uint64_t bytes, const std::string& what) {
  readable_ = bytes;
  limitWhat_ = what;
}

bool TextInput::Fill() {
  if (atEnd_ || fd_ < 0) return false;
  const bool first = unread_ == size_;
  const std::uint64_t done = size_ - unread_;
  if (unread_ > 0 && done >= readable_)
    base::Raise(base::ErrorKind::OutOfMemory,
                "reading stopped after " + base::Thousands(readable_) +
                    " bytes, the most read of " + limitWhat_ + ", and the file goes on",
                path_, inCutLine_ ? lineNumber_ : lineNumber_ + 1);  // the line being read
  const std::uint64_t block = std::min<std::uint64_t>({kTextBlock, unread_, readable_ - done});
  end_ = ReadFully(fd_, buffer_.data(), static_cast<std::size_t>(block), path_);
  unread_ -= end_;
  pos_ = 0;
  // The first block holds the whole mark: a block is far longer.
  if (first && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  if (pos_ == end_) {
    atEnd_ = true;
    return false;
  }
  return true;
}

void TextInput::RaiseLineTooLong() const {
  base::Raise(base::ErrorKind::OutOfMemory,
              "the line is longer than " + base::Thousands(kLongestLine) +
                  " bytes, the most a line may hold",
              path_, lineNumber_);
}

bool TextInput::ReadLine(std::string& line) {
  std::string_view view;
  bool got = ReadLineView(view);
  line.assign(view);
  return got;
}

bool TextInput::ReadLineView(std::string_view& line) {
  bool cut = false;
  const bool got = ReadLineView(line, cut);
  if (cut) RaiseLineTooLong();
  return got;
}

bool TextInput::SkipRestIfSpaces() { return !inCutLine_ || SkipRest(true); }

bool TextInput::SkipRest(bool spacesOnly) {
  for (;;) {
    if (pos_ == end_ && !Fill()) break;  // the file's end ends the line
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineEnd(begin, stop);
    if (spacesOnly) {
      const char* other = std::find_if(begin, p, [](char c) { return c != ' '; });
      if (other != p) {
        pos_ = static_cast<std::size_t>(other - buffer_.data());
        return false;
      }
    }
    if (p == stop) {
      pos_ = end_;
      continue;
    }
    pos_ = static_cast<std::size_t>(p - buffer_.data()) + 1;
    if (*p == '\r') skipLf_ = true;
    break;
  }
  inCutLine_ = false;
  return true;
}

bool TextInput::ReadLineView(std::string_view& line, bool& cut) {
  line = {};
  cut = false;
  if (inCutLine_) SkipRest(false);
  bool spilled = false;  // part of the line sits in spill_
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      skipLf_ = false;
      if (!spilled) return false;
      ++lineNumber_;
      const std::size_t length = spill_.size();
      spill_.append(kReadSlack, ' ');
      line = std::string_view(spill_.data(), length);
      return true;
    }
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineEnd(begin, stop);
    // Only a line that runs across blocks can be longer than kept.
    if (spilled || p == stop) {
      if (!spilled) spill_.clear();
      const std::size_t room = kLongestLine - spill_.size();
      if (static_cast<std::size_t>(p - begin) > room) {
        // Kept no further: its start comes back, the rest waits unread.
        spill_.append(begin, room);
        pos_ += room;
        inCutLine_ = true;
        cut = true;
        ++lineNumber_;
        spill_.append(kReadSlack, ' ');
        line = std::string_view(spill_.data(), kLongestLine);
        return true;
      }
    }
    if (p == stop) {
      // The line goes on in the next block.
      spill_.append(begin, stop);
      spilled = true;
      pos_ = end_;
      continue;
    }
    pos_ = static_cast<std::size_t>(p - buffer_.data()) + 1;
    // A CR may be the first half of CR LF, whose LF can sit in the next block.
    if (*p == '\r') skipLf_ = true;
    ++lineNumber_;
    if (spilled) {
      spill_.append(begin, p);
      const std::size_t length = spill_.size();
      spill_.append(kReadSlack, ' ');
      line = std::string_view(spill_.data(), length);
    } else {
      line = std::string_view(begin, static_cast<std::size_t>(p - begin));
    }
    return true;
  }
}

// ---- ByteInput --------------------------------------------------------------

ByteInput::ByteInput(const std::string& path) { fd_ = OpenForReading(path, path_, &size_); }

ByteInput::~ByteInput() { Close(); }

void ByteInput::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::size_t ByteInput::Read(void* dest, std::size_t count) {
  if (fd_ < 0 || count == 0) return 0;
  return ReadFully(fd_, static_cast<char*>(dest), count, path_);
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path, std::size_t maxBytes) {
  ByteInput in(path);
  if (in.Size() > maxBytes)
    base::Raise(base::ErrorKind::OutOfMemory,
                "the file holds " + std::to_string(in.Size()) + " bytes, more than " +
                    std::to_string(maxBytes),
                in.Path());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace host
