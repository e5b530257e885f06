// The text of a message box as the SDL host shows it, and as it writes it
// to standard error. SDL's box on X11 is as wide as its longest line and
// cannot scroll, so the host bounds and wraps what it is given.
#pragma once

#include <cstddef>
#include <string>

namespace host::common {

// The most of a box's text that is shown; more is cut with an ellipsis
// and its length said.
inline constexpr std::size_t kLongestBoxText = 2000;

// The original texts break lines with a lone carriage return (or CR LF);
// SDL breaks them at line feeds. Bounded by kLongestBoxText.
std::string BoxText(const std::string& text);

// Each line broken into lines of at most `columns` characters (UTF-8
// characters, not bytes): at the last space that fits, or inside a word
// that alone is too long.
std::string Wrapped(const std::string& text, std::size_t columns);

// How many characters a line of a box may hold on a screen `screenWidth`
// pixels wide: never more than reads well, never wider than the screen.
std::size_t BoxColumns(int screenWidth);

// The box as one line (host::BoxLine, as --check prints an error), bounded
// as the box is.
std::string OneLine(const std::string& title, const std::string& text);

}  // namespace host::common
