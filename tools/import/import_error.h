// The one kind of failure the importer reports: a line for standard error
// that names the file and what went wrong.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvale_import {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The length of the valid UTF-8 sequence at the start of `text`, or 0
// when it starts with a byte that begins none (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
inline std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// Outside text (file names, a reader's messages) as it may be shown on one
// terminal line and kept in a UTF-8 file: control characters become "?",
// a byte that is not part of valid UTF-8 becomes "\xHH", and anything past
// `limit` bytes is cut (whole characters at a time) and marked with "...".
inline std::string Shown(std::string_view text, std::size_t limit = 160) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = Utf8Length(text.substr(at));
    if (at + std::max<std::size_t>(length, 1) > limit) break;
    const unsigned char u = static_cast<unsigned char>(text[at]);
    if (length == 0) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
      ++at;
      continue;
    }
    if (length == 1)
      out += (u < 0x20 || u == 0x7f) ? '?' : static_cast<char>(u);
    else
      out.append(text.substr(at, length));
    at += length;
  }
  if (at < text.size()) out += "...";
  return out;
}

}  // namespace quorvale_import
