#include "world/world_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace OGLUtils::world_numbers {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the longest prefix of `s` (no sign, no tabs) that reads as
// digits, an optional point and fraction and an optional exponent; 0 when
// there is not a single mantissa digit. `decimalExponent` receives a rough
// power of ten of the value, enough to tell overflow from underflow.
std::size_t NumberPrefix(std::string_view s, long long& decimalExponent, bool& allZero) {
  std::size_t i = 0, n = s.size();
  long long intDigits = 0, leadingFractionZeros = 0;
  bool seenNonZero = false;
  std::size_t digits = 0;
  while (i < n && IsDigit(s[i])) {
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
    ++digits;
    ++i;
  }
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) {
      if (!seenNonZero) {
        if (s[i] == '0')
          ++leadingFractionZeros;
        else
          seenNonZero = true;
      }
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return 0;
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) {
        if (exponent < 1000000000) exponent = exponent * 10 + (s[j] - '0');
        ++j;
      }
      if (negative) exponent = -exponent;
      i = j;
    }
  }
  allZero = !seenNonZero;
  decimalExponent = (intDigits > 0 ? intDigits - 1 : -leadingFractionZeros - 1) + exponent;
  return i;
}

// The value of a prefix found by NumberPrefix.
double PrefixValue(std::string_view s, std::size_t length, long long decimalExponent,
                   bool allZero) {
  if (allZero) return 0.0;
  double value = 0.0;
  auto result = std::from_chars(s.data(), s.data() + length, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    return decimalExponent < 0 ? 0.0 : std::numeric_limits<double>::infinity();
  return value;
}

}  // namespace

double LeadingNumber(std::string_view token) {
  std::string untabbed;
  if (token.find('\t') != std::string_view::npos) {
    untabbed.reserve(token.size());
    for (char c : token)
      if (c != '\t') untabbed += c;
    token = untabbed;
  }
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  long long decimalExponent = 0;
  bool allZero = true;
  std::size_t length = NumberPrefix(token, decimalExponent, allZero);
  if (length == 0) return 0.0;
  double value = PrefixValue(token, length, decimalExponent, allZero);
  return negative ? -value : value;
}

bool WholeNumber(std::string_view text, double& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  long long decimalExponent = 0;
  bool allZero = true;
  std::size_t length = NumberPrefix(text, decimalExponent, allZero);
  if (length == 0 || length != text.size()) return false;
  value = PrefixValue(text, length, decimalExponent, allZero);
  if (negative) value = -value;
  return true;
}

}  // namespace OGLUtils::world_numbers
