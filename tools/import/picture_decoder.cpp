/*
 * Decodes a picture held in memory into tightly packed RGB, and halves pictures that are too big
 * for a caller's limits. The format is settled from the leading bytes, stb_image reads the claimed
 * size from the header, and that size is held against the limits before any pixels are decoded. A
 * walk through the format's own structure then confirms that the data reaches its end, and only
 * after that does the full decode run. The helpers index the bytes directly and rely on the
 * lengths tested before them, so the order of these steps matters.
 */
#include "picture_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "import_error.h"

// stb_image compiled here with its functions static, so that no other
// library's copy (some export theirs) is the one called, and with only the
// four formats the importer takes. Its memory is handed out zeroed: not a
// byte of an answer is ever left as it was allocated.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The same bound as kMaxPictureSide, applied inside stb_image too; change the two together.
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quorvale_import {
namespace {

enum class Kind { Png, Jpeg, Bmp, Tga, None };

// Low byte first: 34 12 in hex reads as 0x1234. The casts keep bytes above 0x7f from being
// sign-extended, and the caller must have made sure that both bytes exist.
std::uint32_t Le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

// The formats with a signature are tried first, since the TGA test is only a plausibility check on
// a few header fields and could match other data.
Kind KindOf(const std::string& b) {
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return Kind::Png;
  if (b.size() >= 3 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0) return Kind::Jpeg;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Kind::Bmp;
  // TGA has no signature: its header's fields must make sense.
  if (b.size() >= 18) {
    const unsigned mapType = static_cast<unsigned char>(b[1]);
    const unsigned type = static_cast<unsigned char>(b[2]);
    const unsigned depth = static_cast<unsigned char>(b[16]);
    const bool typeKnown = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const bool depthKnown = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (mapType <= 1 && typeKnown && depthKnown && Le16(b, 12) > 0 && Le16(b, 14) > 0)
      return Kind::Tga;
  }
  return Kind::None;
}

[[noreturn]] void CutShort() { throw ImportError("the file is cut short"); }

// The scan data of a JPEG ends at its end-of-image mark; a file without
// one after its first scan is cut short. Markers are walked by their
// lengths up to that scan, so that a thumbnail's own mark is not taken
// for the picture's.
void CheckJpegWhole(const std::string& b) {
  // Skips the two-byte start-of-image mark, which carries no length.
  std::size_t at = 2;
  for (;;) {
    if (at + 4 > b.size()) CutShort();
    if (static_cast<unsigned char>(b[at]) != 0xff) throw ImportError("the JPEG's markers are damaged");
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    // The length is big-endian and counts its own two bytes, hence the minimum of 2. FF E0 00 10
    // gives 16, so the walk moves on by 18, the marker's two bytes included.
    const std::size_t length =
        static_cast<std::size_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
        static_cast<unsigned char>(b[at + 3]);
    if (length < 2) throw ImportError("the JPEG's markers are damaged");
    at += 2 + length;
    if (marker == 0xda) break;  // start of scan
  }
  // Inside scan data a 0xff byte that belongs to the picture is followed by a zero, so FF D9 here
  // is a real end mark. If the scan header itself ran past the end, the loop does not run and the
  // file is refused.
  for (std::size_t i = at; i + 1 < b.size(); ++i)
    if (static_cast<unsigned char>(b[i]) == 0xff && static_cast<unsigned char>(b[i + 1]) == 0xd9)
      return;
  CutShort();
}

// A PNG is whole when its chunks, walked by their lengths, reach the end
// chunk with its checksum.
void CheckPngWhole(const std::string& b) {
  // Starts after the 8-byte signature. The 12 is a chunk's length, type and checksum: a first
  // chunk with 13 data bytes moves the walk from 8 to 33. Sums are 64-bit, so a huge length cannot
  // wrap, and each pass advances by at least 12. The checksum's presence is tested here, not its
  // value.
  for (std::uint64_t at = 8;;) {
    if (at + 12 > b.size()) CutShort();
    std::uint64_t length = 0;
    for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(b[at + i]);
    const bool end = b.compare(at + 4, 4, "IEND") == 0;
    at += 12 + length;
    if (at > b.size()) CutShort();
    if (end) return;
  }
}

void CheckBmpWhole(const std::string& b, std::uint64_t width, std::uint64_t height) {
  // The furthest field read below is the two-byte depth at 28, so 30 bytes cover them all.
  if (b.size() < 30) CutShort();
  const std::uint64_t offset = Le32(b, 10);
  const std::uint64_t header = Le32(b, 14);
  const std::uint64_t depth = header == 12 ? Le16(b, 24) : Le16(b, 28);
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which take 12 bytes rather
  // than 9.
  const std::uint64_t row = (width * depth + 31) / 32 * 4;
  if (offset + row * height > b.size()) CutShort();
}

// Relies on KindOf having found at least 18 bytes. Pixels start after the header, the
// identification field and the colour map; a map of 256 entries at 24 bits adds 768 bytes. Depths
// round up to whole bytes, so 15 bits take 2.
void CheckTgaWhole(const std::string& b, std::uint64_t width, std::uint64_t height) {
  const unsigned type = static_cast<unsigned char>(b[2]);
  const std::uint64_t depth = static_cast<unsigned char>(b[16]);
  const std::uint64_t mapBytes = b[1] ? Le16(b, 5) * ((static_cast<unsigned char>(b[7]) + 7) / 8) : 0;
  std::uint64_t at = 18 + static_cast<unsigned char>(b[0]) + mapBytes;
  const std::uint64_t pixelBytes = (depth + 7) / 8;
  const std::uint64_t pixels = width * height;
  if (type < 9) {
    if (at + pixels * pixelBytes > b.size()) CutShort();
    return;
  }
  // Run-length packets: a count byte, then one pixel (a run) or as many as
  // it counts (raw); the packets must reach every pixel.
  for (std::uint64_t done = 0; done < pixels;) {
    if (at >= b.size()) CutShort();
    const unsigned packet = static_cast<unsigned char>(b[at++]);
    // The low seven bits hold the count less one: 0x82 is a run of 3 stored as one pixel, 0x02 is
    // 3 pixels stored in full.
    const std::uint64_t count = (packet & 0x7f) + 1;
    at += (packet & 0x80) ? pixelBytes : count * pixelBytes;
    done += count;
  }
  // The test inside the loop covers only the count bytes; this one catches a last packet whose
  // pixels run past the end.
  if (at > b.size()) CutShort();
}

}  // namespace

Pixels DecodePicture(const std::string& bytes) {
  if (bytes.empty()) throw ImportError("the file is empty");
  const Kind kind = KindOf(bytes);
  if (kind == Kind::None) throw ImportError("not a PNG, JPEG, TGA or BMP picture");
  // stb_image takes the length as an int, so this must come before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw ImportError("the file is too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &w, &h, &channels))
    throw ImportError(std::string("the picture's header cannot be read (") +
                      (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  const std::uint64_t width = static_cast<std::uint64_t>(w), height = static_cast<std::uint64_t>(h);
  if (w <= 0 || h <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      width * height > kMaxPicturePixels)
    throw ImportError("the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than the importer decodes (8192 x 8192 in all, no side "
                      "above 16384)");
  // A file of 100 bytes may claim up to 102400 pixels: 320 x 320 passes, 321 x 320 does not.
  if (width * height > kMaxPixelsPerByte * bytes.size())
    throw ImportError("the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than a file of " + std::to_string(bytes.size()) +
                      " bytes can hold");
  switch (kind) {
    case Kind::Jpeg: CheckJpegWhole(bytes); break;
    case Kind::Bmp: CheckBmpWhole(bytes, width, height); break;
    case Kind::Tga: CheckTgaWhole(bytes, width, height); break;
    case Kind::Png: CheckPngWhole(bytes); break;
    case Kind::None: break;
  }
  // Asking for 3 channels makes stb_image convert grey and drop alpha, whatever count it reports
  // in channels. The pointer frees the buffer on the throwing paths below as well.
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(data, size, &w, &h, &channels, 3), stbi_image_free);
  if (!rgb)
    throw ImportError(std::string("the picture cannot be decoded (") +
                      (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
  // The copy below is sized from the header's figures, so a different decoded size could make it
  // read outside the buffer.
  if (static_cast<std::uint64_t>(w) != width || static_cast<std::uint64_t>(h) != height)
    throw ImportError("the picture's size changed while it was decoded");
  Pixels out;
  out.width = w;
  out.height = h;
  out.rgb.assign(rgb.get(), rgb.get() + width * height * 3);
  return out;
}

// Does nothing to a picture that already fits. With a side limit of 1024, 4096 x 1024 becomes 2048
// x 512, then 1024 x 256. Both limits must be at least 1, since a side stops shrinking there.
void ShrinkToFit(Pixels& p, std::uint64_t maxSide, std::uint64_t maxPixels) {
  while (static_cast<std::uint64_t>(p.width) > maxSide || static_cast<std::uint64_t>(p.height) > maxSide ||
         static_cast<std::uint64_t>(p.width) * p.height > maxPixels) {
    const int w = p.width, h = p.height;
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(nw) * nh * 3);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 3; ++c) {
          unsigned sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp matters when a side is already 1: the single row or column is then
              // sampled twice, so the sum still has four terms.
              const int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
              sum += p.rgb[(static_cast<std::size_t>(sy) * w + sx) * 3 + c];
            }
          // Adding 2 rounds to nearest: a sum of 10 gives 3, and the largest, 1020, gives 255.
          half[(static_cast<std::size_t>(y) * nw + x) * 3 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    p.rgb.swap(half);
    p.width = nw;
    p.height = nh;
  }
}

}  // namespace quorvale_import
