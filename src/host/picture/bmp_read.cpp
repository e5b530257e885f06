#include "host/picture/bmp.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/little_endian.h"
#include "base/values.h"
#include "host/files.h"

namespace host::picture {
namespace {

// Beyond these a header is taken for damage rather than a picture: a few
// bytes must not make the decoder ask for gigabytes. Run-length pictures
// may rightly announce far more pixels than their files hold, so the bound
// is on the announced size: no side longer than the largest texture GL
// drivers take, and at most 4096 x 4096 pixels in all.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 24;
// The largest file such a picture can come in: four bytes a pixel, rows
// padded, and room for the largest headers, colour masks, palette and
// colour profile a writer puts before them.
constexpr std::size_t kMaxFileBytes = 4 * kMaxPixels + 4 * kMaxSide + (1u << 20);

enum class Header { NotBmp, TooShort, Sized };

// The size a BMP header claims. A file too short to hold the fields that
// give the size is no picture, whatever SDL would make of the missing
// bytes; a file that is no BMP at all is left to SDL to judge.
Header ClaimedSize(SDL_RWops* rw, long long& width, long long& height) {
  std::uint8_t h[26] = {};
  const std::size_t got = SDL_RWread(rw, h, 1, sizeof h);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (got < 2 || h[0] != 'B' || h[1] != 'M') return Header::NotBmp;
  if (got < 18) return Header::TooShort;
  long long w = 0, ht = 0;
  if (base::LittleEndian32(h + 14) == 12) {  // the old core header: 16-bit sizes
    if (got < 22) return Header::TooShort;
    w = h[18] | h[19] << 8;
    ht = h[20] | h[21] << 8;
  } else {
    if (got < 26) return Header::TooShort;
    w = base::LittleEndian32(h + 18);
    ht = base::LittleEndian32(h + 22);
  }
  width = std::llabs(w);
  height = std::llabs(ht);
  return Header::Sized;
}

}  // namespace

Picture DecodeBmp(const std::string& path) {
  return *DecodeBmpWithin(path, UINT64_MAX);
}

std::optional<Picture> DecodeBmpWithin(const std::string& path, std::uint64_t mostPixels) {
  using base::ErrorKind;
  std::string shownName;
  // Read whole through the data-file reader, which opens without blocking
  // and only regular files; the decoder then works on memory.
  std::vector<std::uint8_t> bytes;
  {
    host::ByteInput file(path);
    shownName = file.Path();
    if (file.Size() > kMaxFileBytes)
      base::Raise(ErrorKind::OutOfMemory,
                  "the file holds " + base::Thousands(file.Size()) +
                      " bytes, more than any picture the program takes (" +
                      base::Thousands(kMaxFileBytes) + ")",
                  shownName);
    bytes.resize(static_cast<std::size_t>(file.Size()));
    bytes.resize(file.Read(bytes.data(), bytes.size()));
  }
  // Nothing to decode (a file of no bytes, or one of the kernel's files
  // that report no size): said as such, before the decoder's own words for
  // an empty buffer, which are about memory.
  if (bytes.empty())
    base::Raise(ErrorKind::InvalidPicture, "the file is empty, so it holds no picture", shownName);
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(
      SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
  if (!rw) base::Raise(ErrorKind::OutOfMemory, base::Shortened(SDL_GetError(), 200), shownName);
  long long width = 0, height = 0;
  const Header header = ClaimedSize(rw.get(), width, height);
  if (header == Header::TooShort)
    base::Raise(ErrorKind::InvalidPicture, "the file ends inside its header", shownName);
  if (header == Header::Sized &&
      (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels))
    base::Raise(ErrorKind::InvalidPicture, "the picture claims to be too large", shownName);
  if (header == Header::Sized && static_cast<std::uint64_t>(width * height) > mostPixels)
    return std::nullopt;

  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(
      SDL_LoadBMP_RW(rw.get(), 0), SDL_FreeSurface);
  if (!loaded)
    base::Raise(ErrorKind::InvalidPicture, base::Shortened(SDL_GetError(), 200), shownName);
  // The file's bytes are done with once decoded.
  rw.reset();
  std::vector<std::uint8_t>().swap(bytes);
  // One conversion to bytes R, G, B, A in memory, top row first, whatever
  // depth and row order the file had.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba)
    base::Raise(ErrorKind::InvalidPicture, base::Shortened(SDL_GetError(), 200), shownName);

  Picture pic;
  pic.width = rgba->w;
  pic.height = rgba->h;
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  for (int y = 0; y < pic.height; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgba->pixels) +
                      static_cast<std::size_t>(y) * rgba->pitch;
    for (int x = 0; x < pic.width; ++x) {
      const unsigned char* p = row + 4 * x;
      pic.pixels[static_cast<std::size_t>(y) * pic.width + x] =
          std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    }
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return pic;
}

}  // namespace host::picture
