/*
 * Builds a whole BMP in memory: 54 bytes of headers, then the pixel rows. The fields are written a
 * byte at a time, low byte first, so the result doesn't depend on the machine's byte order. The
 * order and width of the Put calls are the file layout itself.
 */
#include "host/picture/bmp.h"

#include "base/values.h"

namespace host::picture {
namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::string EncodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // The pixel loop indexes rgb unchecked and relies on this exact size: 2 x 2 needs 12 bytes.
  if (width < 1 || height < 1 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
    base::Raise(base::ErrorKind::InternalError,
                "a " + std::to_string(width) + " x " + std::to_string(height) +
                    " picture of " + std::to_string(rgb.size()) + " bytes");
  // BITMAPFILEHEADER, BITMAPINFOHEADER, then rows bottom first, B G R,
  // each padded to four bytes.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // At width 3, 9 colour bytes round up to a row of 12; two rows make 24, and the file 78.
  const std::size_t data = row * static_cast<std::size_t>(height);
  std::string out;
  out.reserve(54 + data);
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(54 + data));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  // A positive height declares the rows bottom first, which the loop's downward count must match.
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>(data));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* p = &rgb[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      out += static_cast<char>(p[3 * x + 2]);
      out += static_cast<char>(p[3 * x + 1]);
      out += static_cast<char>(p[3 * x]);
    }
    out.append(row - static_cast<std::size_t>(width) * 3, '\0');
  }
  return out;
}

}  // namespace host::picture
