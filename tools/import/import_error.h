// The one kind of failure the importer reports: a line for standard error
// that names the file and what went wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvale_import {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Outside text (file names, a reader's messages) as it may be shown on one
// terminal line: control characters become "?" and anything past `limit`
// bytes is cut and marked with "...".
inline std::string Shown(std::string_view text, std::size_t limit = 160) {
  std::size_t cut = text.size();
  if (cut > limit) {
    cut = limit;
    // Back up to the start of a UTF-8 sequence, so the cut leaves no half
    // character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string out;
  for (char c : text.substr(0, cut)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (cut < text.size()) out += "...";
  return out;
}

}  // namespace quorvale_import
