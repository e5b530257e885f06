#include "pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/values.h"
#include "descriptor_io.h"
#include "host/box_line.h"
#include "host/host.h"
#include "host/picture/bmp.h"
#include "import_error.h"
#include "picture_decoder.h"
#include "reader_child.h"

namespace quorvale_import {
namespace {

// What the program's BMP reader takes: no side above 16384, at most 4096 x
// 4096 pixels in all.
constexpr std::uint64_t kProgramSide = 16384;
constexpr std::uint64_t kProgramPixels = 1ull << 24;
// A picture file larger than this is not one worth reading.
constexpr off_t kMaxPictureFileBytes = 256 << 20;

std::string ReadPictureFile(const std::filesystem::path& path) {
  const std::string name = Shown(path.string());
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw ImportError(name + ": " + std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw ImportError(name + ": not a regular file");
  }
  if (st.st_size > kMaxPictureFileBytes) {
    ::close(fd);
    throw ImportError(name + ": larger than any picture the importer takes (256 MiB)");
  }
  std::string bytes = ReadUpTo(fd, static_cast<std::uint64_t>(st.st_size));
  ::close(fd);
  return bytes;
}

}  // namespace

std::string BmpFromPictureBytes(const std::string& bytes) {
  Pixels pixels = DecodePicture(bytes);
  ShrinkToFit(pixels, kProgramSide, kProgramPixels);
  return host::picture::EncodeBmp24(pixels.width, pixels.height, pixels.rgb);
}

std::string BmpFromPicture(const std::filesystem::path& image) {
  const std::string name = Shown(image.string());
  const std::string bytes = ReadPictureFile(image);
  if (bytes.empty()) throw ImportError(name + ": the file is empty");
  // Decoded in a child under the reader's limits, as a model is: a hostile
  // picture costs that child its time and memory, not the importer. The
  // answer is a mark, then the BMP ('B') or the reason it was refused ('E').
  const std::uint64_t largest = 1 + 54 + (kProgramSide * 3 + 3) * kProgramPixels / kProgramSide +
                                3 * kProgramPixels;
  const std::string reply = RunInChild(image.string(), ChildLimits{}, largest, [&](int fd) {
    char mark = 'B';
    std::string answer;
    try {
      answer = BmpFromPictureBytes(bytes);
    } catch (const ImportError& e) {
      mark = 'E';
      answer = e.what();
    }
    return WriteAll(fd, &mark, 1) && WriteAll(fd, answer.data(), answer.size()) ? 0 : kWorkFailed;
  });
  if (reply.empty() || (reply[0] != 'B' && reply[0] != 'E'))
    throw ImportError(name + ": could not be read: the decoder's answer is broken");
  if (reply[0] == 'E') throw ImportError(name + ": " + Shown(reply.substr(1), 400));
  return reply.substr(1);
}

std::string ProgramCannotRead(const std::filesystem::path& picture) {
  // The program's own BMP reader, which needs no display and no host.
  std::string why;
  try {
    host::picture::DecodeBmp(picture.string());
  } catch (const base::RuntimeError& e) {
    why = host::BoxLine(host::ProductName(), e.BoxText());
  } catch (const std::bad_alloc&) {
    why = host::BoxLine(host::ProductName(), base::RuntimeError(base::ErrorKind::OutOfMemory).BoxText());
  }
  return why;
}

}  // namespace quorvale_import
