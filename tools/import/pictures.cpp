#include "pictures.h"

#include <fcntl.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "base/values.h"
#include "host/box_line.h"
#include "host/host.h"
#include "host/picture/bmp.h"
#include "import_error.h"

namespace quorvale_import {
namespace {

// What the program's BMP reader takes: no side above 16384, at most 4096 x
// 4096 pixels in all.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 1ll << 24;
// A picture file larger than this is not one worth reading.
constexpr off_t kMaxPictureFileBytes = 256 << 20;

std::vector<unsigned char> ReadPictureFile(const std::filesystem::path& path) {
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
  std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::string BmpFromPicture(const std::filesystem::path& image) {
  const std::string name = Shown(image.string());
  std::vector<unsigned char> bytes = ReadPictureFile(image);
  if (bytes.empty()) throw ImportError(name + ": the file is empty");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    throw ImportError(name + ": not a PNG, JPEG, TGA or BMP picture (" +
                      Shown(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  if (w <= 0 || h <= 0 || static_cast<unsigned long long>(w) * h > kMaxSourcePixels)
    throw ImportError(name + ": " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than the importer decodes (8192 x 8192)");
  std::unique_ptr<unsigned char, void (*)(void*)> rgb(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3),
      stbi_image_free);
  if (!rgb)
    throw ImportError(name + ": the picture cannot be decoded (" +
                      Shown(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  std::vector<unsigned char>().swap(bytes);

  // Halved, each pixel the mean of four, until the program takes it.
  std::vector<unsigned char> pixels(rgb.get(), rgb.get() + static_cast<std::size_t>(w) * h * 3);
  rgb.reset();
  while (w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<unsigned char> half(static_cast<std::size_t>(nw) * nh * 3);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 3; ++c) {
          unsigned sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
              sum += pixels[(static_cast<std::size_t>(sy) * w + sx) * 3 + c];
            }
          half[(static_cast<std::size_t>(y) * nw + x) * 3 + c] = static_cast<unsigned char>((sum + 2) / 4);
        }
    pixels.swap(half);
    w = nw;
    h = nh;
  }

  // BITMAPFILEHEADER, BITMAPINFOHEADER, then rows bottom first, B G R,
  // each padded to four bytes.
  const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  const std::size_t data = row * h;
  std::string out;
  out.reserve(54 + data);
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(54 + data));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>(data));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const unsigned char* p = &pixels[static_cast<std::size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      out += static_cast<char>(p[3 * x + 2]);
      out += static_cast<char>(p[3 * x + 1]);
      out += static_cast<char>(p[3 * x]);
    }
    out.append(row - static_cast<std::size_t>(w) * 3, '\0');
  }
  return out;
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
