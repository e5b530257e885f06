#include "confined_io.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "import_error.h"

namespace quorvale_import {
namespace fs = std::filesystem;
namespace {

// O_NONBLOCK makes opening a FIFO with no writer return at once, so that the later file type test
// can refuse it.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A message names this many refused files at most, and counts the rest
// (each told apart from those before up to kRefusalsKept).
constexpr std::size_t kRefusalsSaid = 3;
constexpr std::size_t kRefusalsKept = 256;

// Opens `relative` below the folder `dirFd` without ever leaving it: no
// "..", absolute link or magic /proc link may lead out, checked by the
// kernel while it walks the path.
int OpenBeneath(int dirFd, const std::string& relative) {
  // Zeroed because openat2 rejects a nonzero mode when no file is being created. On failure the
  // call returns -1 and leaves the reason in errno, which OpenChecked reads.
  open_how how{};
  how.flags = kReadFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd = ::syscall(SYS_openat2, dirFd, relative.c_str(), &how, sizeof how);
  return static_cast<int>(fd);
}

// `path`, made absolute against the working folder, below `folder`: the
// rest of it, or nothing when it lies elsewhere.
std::optional<fs::path> Below(const fs::path& folder, const std::string& path) {
  std::error_code ec;
  // Works on text alone and follows no links. With folder /m/ship, "/m/ship/../x" becomes /m/x,
  // its relative form "../x", and is refused; "." would be the folder itself.
  fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return std::nullopt;
  fs::path rest = full.lexically_relative(folder);
  if (rest.empty() || rest == "." || *rest.begin() == "..") return std::nullopt;
  return rest;
}

// Keeps its own position and reads with pread, so the descriptor's offset is never used. The size
// is fixed at opening.
class FileStream : public Assimp::IOStream {
 public:
  FileStream(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileStream() override { ::close(fd_); }

  size_t Read(void* buffer, size_t size, size_t count) override {
    if (size == 0 || count == 0) return 0;
    // At most what the file held when it was opened: a file still growing
    // cannot make a read go on for ever.
    std::uint64_t left = size_ > position_ ? size_ - position_ : 0;
    // Whole elements only, as with fread: with 10 bytes left, size 4 and count 5, min(2, 5) * 4 =
    // 8 bytes are read and 2 is returned. Dividing first also keeps size * count from overflowing.
    std::uint64_t wanted = std::min<std::uint64_t>(left / size, count) * size;
    std::uint64_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < wanted) {
      ssize_t n = ::pread(fd_, out + done, wanted - done, static_cast<off_t>(position_ + done));
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file has become shorter since it was opened. Either way the caller gets the
      // count of elements completed so far.
      if (n <= 0) break;
      done += static_cast<std::uint64_t>(n);
    }
    position_ += done;
    return done / size;
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    std::uint64_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? position_ : size_;
    // The first test bounds `offset` before the addition, so the sum cannot wrap round and pass
    // the second.
    if (offset > size_ || base + offset > size_) return aiReturn_FAILURE;
    position_ = base + offset;
    return aiReturn_SUCCESS;
  }
  size_t Tell() const override { return position_; }
  size_t FileSize() const override { return size_; }
  void Flush() override {}

 private:
  int fd_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

}  // namespace

ConfinedIOSystem::ConfinedIOSystem(const fs::path& folder, std::uint64_t maxFileBytes)
    : maxFileBytes_(maxFileBytes) {
  std::error_code ec;
  // A model named without a folder has an empty parent path, which stands for the working folder.
  folder_ = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
  // Normalizing "/m/ship/" or "/m/ship/." leaves a trailing slash, seen as an empty file name. It
  // is cut off so that Below compares plain names.
  if (!folder_.empty() && folder_.filename().empty()) folder_ = folder_.parent_path();
  folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (ec || folderFd_ < 0)
    throw ImportError(Shown(folder_.string()) + ": cannot open the folder: " +
                      std::strerror(ec ? ec.value() : errno));
}

ConfinedIOSystem::~ConfinedIOSystem() {
  if (folderFd_ >= 0) ::close(folderFd_);
}

int ConfinedIOSystem::OpenInside(const std::string& path, std::string& why,
                                 std::uint64_t* size) const {
  int fd = OpenChecked(path, why, size);
  if (fd < 0 && why != std::strerror(ENOENT)) {
    std::error_code ec;
    fs::path shown = fs::absolute(path, ec).lexically_normal().lexically_relative(folder_);
    const std::string refusal =
        Shown((shown.empty() ? fs::path(path) : shown).string()) + ": " + why;
    if (firstRefusal_.empty()) firstRefusal_ = refusal;
    // Readers ask for a file more than once (whether it exists, then to
    // open it): each is said once.
    if (std::find(refusals_.begin(), refusals_.end(), refusal) == refusals_.end()) {
      if (refusals_.size() < kRefusalsKept)
        refusals_.push_back(refusal);
      else
        ++moreRefusals_;  // a hostile model may name millions: counted only
    }
  }
  return fd;
}

std::string ConfinedIOSystem::Refusals() const {
  std::string out;
  const std::size_t said = std::min(refusals_.size(), kRefusalsSaid);
  for (std::size_t i = 0; i < said; ++i) out += (i == 0 ? "" : "; ") + refusals_[i];
  const std::size_t more = refusals_.size() - said + moreRefusals_;
  if (more > 0) out += " and " + std::to_string(more) + " more";
  return out;
}

int ConfinedIOSystem::OpenChecked(const std::string& path, std::string& why,
                                  std::uint64_t* size) const {
  std::optional<fs::path> rest = Below(folder_, path);
  if (!rest) {
    why = "outside the model's folder";
    return -1;
  }
  int fd = OpenBeneath(folderFd_, rest->string());
  if (fd < 0 && errno == ENOSYS) {
    // A kernel older than 5.6: open, then see where the file really lies.
    fd = ::openat(folderFd_, rest->c_str(), kReadFlags);
    if (fd >= 0) {
      std::error_code ec;
      fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
      fs::path inside = fs::canonical(folder_, ec);
      if (ec || !Below(inside, real.string())) {
        ::close(fd);
        why = "outside the model's folder";
        return -1;
      }
    }
  }
  if (fd < 0) {
    // openat2 reports a path leaving the folder as EXDEV and a magic link as ELOOP.
    why = errno == EXDEV || errno == ELOOP ? "outside the model's folder" : std::strerror(errno);
    return -1;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the file examined is the one that will be read even
  // if the name is changed meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return -1;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxFileBytes_) {
    ::close(fd);
    // Shifting by 20 turns bytes into MiB: the default 1 << 30 reads as 1024. A file of exactly
    // the limit is accepted.
    why = "larger than " + std::to_string(maxFileBytes_ >> 20) + " MiB";
    return -1;
  }
  if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

bool ConfinedIOSystem::Exists(const char* path) const {
  std::string why;
  // Opens the file for real, so a yes means it passed the same rules as Open. A refusal here is
  // remembered too.
  int fd = path != nullptr ? OpenInside(path, why) : -1;
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Assimp::IOStream* ConfinedIOSystem::Open(const char* path, const char* mode) {
  // "r" and "rb" pass; "r+b" is turned away for its plus.
  if (path == nullptr || mode == nullptr || std::strpbrk(mode, "wa+") != nullptr) return nullptr;
  std::string why;
  std::uint64_t size = 0;
  int fd = OpenInside(path, why, &size);
  if (fd < 0) return nullptr;
  return new FileStream(fd, size);
}

void ConfinedIOSystem::Close(Assimp::IOStream* stream) { delete stream; }

bool ConfinedIOSystem::ComparePaths(const char* one, const char* two) const {
  std::error_code ec;
  return fs::absolute(one, ec).lexically_normal() == fs::absolute(two, ec).lexically_normal();
}

}  // namespace quorvale_import
