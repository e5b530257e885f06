#include "host/common/box_text.h"

#include <algorithm>

#include "base/values.h"
#include "host/box_line.h"

namespace host::common {
namespace {

// The width of one character of SDL's box font, rounded up, and what the
// box adds around its text; beyond kMostColumns lines read badly anyway.
constexpr int kCharacterWidth = 10;
constexpr int kBoxMargins = 120;
constexpr std::size_t kFewestColumns = 20;
constexpr std::size_t kMostColumns = 72;

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// One line (no line feed in it) broken into `out`.
void WrapLine(const std::string& line, std::size_t columns, std::string& out) {
  std::size_t start = 0;
  while (start < line.size()) {
    // Walk `columns` characters; `fit` is where they end.
    std::size_t fit = start, count = 0, lastSpace = std::string::npos;
    while (fit < line.size()) {
      if (StartsCharacter(line[fit])) {
        if (count == columns) break;
        ++count;
      }
      if (line[fit] == ' ') lastSpace = fit;
      ++fit;
    }
    if (fit == line.size()) {
      out.append(line, start, std::string::npos);
      return;
    }
    // At the last space that fits, unless the line breaks at a space anyway.
    std::size_t cut = fit;
    if (line[fit] != ' ' && lastSpace != std::string::npos && lastSpace > start) cut = lastSpace;
    std::size_t end = cut;
    while (end > start && line[end - 1] == ' ') --end;
    out.append(line, start, end - start);
    start = cut;
    while (start < line.size() && line[start] == ' ') ++start;
    out += '\n';
  }
}

}  // namespace

std::string BoxText(const std::string& text) {
  const std::string bounded = base::Shortened(text, kLongestBoxText);
  std::string out;
  out.reserve(bounded.size());
  for (std::size_t i = 0; i < bounded.size(); ++i) {
    if (bounded[i] == '\r') {
      out += '\n';
      if (i + 1 < bounded.size() && bounded[i + 1] == '\n') ++i;
    } else {
      out += bounded[i];
    }
  }
  return out;
}

std::string Wrapped(const std::string& text, std::size_t columns) {
  columns = std::max<std::size_t>(columns, 1);
  std::string out;
  out.reserve(text.size() + text.size() / columns + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? end : end - start), columns, out);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

std::size_t BoxColumns(int screenWidth) {
  const int fits = (screenWidth - kBoxMargins) / kCharacterWidth;
  return std::clamp<std::size_t>(fits > 0 ? static_cast<std::size_t>(fits) : 0, kFewestColumns,
                                 kMostColumns);
}

std::string OneLine(const std::string& title, const std::string& text) {
  return base::Shortened(BoxLine(title, BoxText(text)), kLongestBoxText + 200);
}

}  // namespace host::common
