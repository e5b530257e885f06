// How the world file's numbers read: the decimal point is always ".",
// whatever the locale, and nothing here depends on the C library's locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace OGLUtils::world_numbers {

// The value of a vertex token: its longest leading number (optional sign,
// digits with an optional point and fraction, an optional exponent of E or
// e and a whole number with an optional sign), tabs anywhere ignored; 0 for
// a token that does not begin with a number. Formed in double precision; a
// value beyond double's range is infinite, one too small for it is 0.
double LeadingNumber(std::string_view token);
// The same, for a caller that already knows whether the token holds tabs
// and guarantees that at least 8 bytes after the token can be read (the
// common plain decimal is then read 8 digits at a time).
double LeadingNumberPadded(std::string_view token, bool mayHoldTabs);

// The first five tokens of a line (the runs of characters other than the
// space, as SplitTokens(line, " ") gives them) and their values, and how
// many tokens the line holds, counted up to `maxTokens` + 1. Entries past
// the tokens found keep what they held, so one VertexScan can serve line
// after line. At least kLineSlack bytes after the line's end must be
// readable (whatever they hold): a short line is looked at 16 bytes at a time.
inline constexpr std::size_t kLineSlack = 16;
struct VertexScan {
  long tokens = 0;
  std::string_view text[5];
  double value[5] = {0, 0, 0, 0, 0};
};
void ScanVertexLine(std::string_view line, long maxTokens, VertexScan& out);

// True when the whole of `text` reads as such a number (at least one digit,
// nothing else around it), with its value in `value`.
bool WholeNumber(std::string_view text, double& value);

}  // namespace OGLUtils::world_numbers
