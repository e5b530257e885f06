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
  std::string out;
  for (char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

}  // namespace quorvale_import
