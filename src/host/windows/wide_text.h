// Windows speaks UTF-16; the program, UTF-8. The two conversions between.
#pragma once

#include <string>
#include <string_view>

namespace host::windows {

// Invalid sequences become U+FFFD, as Windows' own conversions make them.
std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view utf16);

// The text Windows gives for error `code` (GetLastError's), without its
// line break; "error N" when it has none.
std::string SystemMessage(unsigned long code);

}  // namespace host::windows
