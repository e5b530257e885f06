// Reading a double for the browser's libc++, which declares no such
// from_chars: the prefix the standard's grammar takes is found here, and
// strtod (in the "C" locale the program runs in) reads it.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool Starts(const char* p, const char* last, const char* word) {
  const size_t n = strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
  return true;
}

// The end of the decimal number at `p` ("1", "1.5", ".5e-3"; the exponent
// only where `fmt` allows one), or `p` where there is none.
const char* DecimalEnd(const char* p, const char* last, chars_format fmt) {
  const char* q = p;
  bool digits = false;
  while (q < last && Digit(*q)) { ++q; digits = true; }
  if (q < last && *q == '.') {
    ++q;
    while (q < last && Digit(*q)) { ++q; digits = true; }
  }
  if (!digits) return p;
  const bool mayExponent = (fmt & chars_format::scientific) == chars_format::scientific;
  const bool mustExponent = fmt == chars_format::scientific;
  if (mayExponent && q < last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && Digit(*e)) {
      while (e < last && Digit(*e)) ++e;
      return e;
    }
  }
  return mustExponent ? p : q;
}

}  // namespace

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* end = p;
  if (Starts(p, last, "infinity")) end = p + 8;
  else if (Starts(p, last, "inf")) end = p + 3;
  else if (Starts(p, last, "nan")) end = p + 3;
  else end = DecimalEnd(p, last, fmt);
  if (end == p) return {first, errc::invalid_argument};
  const string text(first, end);
  errno = 0;
  const double v = strtod(text.c_str(), nullptr);
  // strtod says ERANGE for a result too small to be normal as well; only
  // one that is no longer finite or has become zero is out of range.
  if (errno == ERANGE && (v == 0.0 || v == HUGE_VAL || v == -HUGE_VAL))
    return {end, errc::result_out_of_range};
  value = v;
  return {end, errc{}};
}

}  // namespace std
