// Text to bytes of the ANSI code page, Windows-1252.
#include <cstdint>

#include "base/cp1252.h"
#include "render/mFont.h"

namespace mFont {
namespace {

// The platform's default character for what the code page cannot hold.
constexpr char kNoByte = '?';

char ToByte(char32_t c) {
  const int byte = base::UnicodeToCp1252(c);
  return byte < 0 ? kNoByte : static_cast<char>(byte);
}

}  // namespace

std::string ToAnsi(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
      // A stray continuation byte or a byte UTF-8 never uses.
      bytes.push_back(kNoByte);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<std::uint8_t>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<std::uint8_t>(text[j]) & 0x3F);
    }
    // A broken sequence is one unknown character; decoding resumes at the
    // byte that broke it. Overlong forms, surrogates and values past
    // U+10FFFF are not characters either.
    if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      bytes.push_back(kNoByte);
      i = j;
      continue;
    }
    bytes.push_back(ToByte(c));
    i = j;
  }
  return bytes;
}

}  // namespace mFont
