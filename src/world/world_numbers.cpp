#include "world/world_numbers.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace OGLUtils::world_numbers {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exact powers of ten a double holds.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

struct Scan {
  std::size_t end = 0;   // one past the last character of the number
  bool digits = false;   // at least one mantissa digit
  bool negative = false;
  bool zero = true;      // every mantissa digit is 0
  bool exact = true;     // the fast path below applies
  std::uint64_t mantissa = 0;  // significant digits, while there are at most 19
  long long scale = 0;         // the value is mantissa x 10^scale
  long long magnitude = 0;     // roughly the power of ten of the value
};

// One pass over the leading number of `s`, skipping tabs anywhere when
// kTabs: sign, digits, point, fraction, and an exponent only when it has a
// digit. Made twice, so that the common tab-free token pays for no checks.
template <bool kTabs>
Scan ScanNumber(std::string_view s) {
  // Locals throughout, stored into the result once at the end: the result
  // may alias the characters as far as the compiler knows.
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto skip = [&](std::size_t& k) {
    if constexpr (kTabs)
      while (k < n && p[k] == '\t') ++k;
  };
  bool negative = false, digits = false, exact = true;
  std::uint64_t mantissa = 0;
  int significant = 0;
  long long intDigits = 0, leadingFractionZeros = 0, droppedInt = 0, fractionKept = 0;
  skip(i);
  if (i < n && (p[i] == '+' || p[i] == '-')) {
    negative = p[i] == '-';
    ++i;
    skip(i);
  }
  while (i < n && IsDigit(p[i])) {
    digits = true;
    auto d = static_cast<std::uint64_t>(p[i] - '0');
    if (mantissa != 0 || d != 0) {
      ++intDigits;
      if (significant < 19) {
        mantissa = mantissa * 10 + d;
        ++significant;
      } else {
        exact = false;
        ++droppedInt;
      }
    }
    ++i;
    skip(i);
  }
  if (i < n && p[i] == '.') {
    ++i;
    skip(i);
    while (i < n && IsDigit(p[i])) {
      digits = true;
      auto d = static_cast<std::uint64_t>(p[i] - '0');
      if (mantissa == 0 && d == 0) {
        ++leadingFractionZeros;
      } else if (significant < 19) {
        mantissa = mantissa * 10 + d;
        ++significant;
        ++fractionKept;
      } else {
        exact = false;  // digits beyond these do not move the value's scale
      }
      ++i;
      skip(i);
    }
  }
  Scan r;
  r.negative = negative;
  if (!digits) return r;
  r.digits = true;
  r.exact = exact;
  r.mantissa = mantissa;
  r.zero = mantissa == 0;
  r.end = i;
  long long exponent = 0;
  if (i < n && (p[i] == 'e' || p[i] == 'E')) {
    std::size_t j = i + 1;
    skip(j);
    bool minus = false;
    if (j < n && (p[j] == '+' || p[j] == '-')) {
      minus = p[j++] == '-';
      skip(j);
    }
    if (j < n && IsDigit(p[j])) {
      while (j < n && IsDigit(p[j])) {
        if (exponent < 1000000000) exponent = exponent * 10 + (p[j] - '0');
        ++j;
        skip(j);
      }
      if (minus) exponent = -exponent;
      r.end = j;
    }
  }
  r.scale = exponent + droppedInt - fractionKept - leadingFractionZeros;
  r.magnitude = (intDigits > 0 ? intDigits - 1 : -leadingFractionZeros - 1) + exponent;
  return r;
}

inline double Value(std::string_view s, const Scan& r, bool skipTabs) {
  if (r.zero) return r.negative ? -0.0 : 0.0;
  double value;
  // A mantissa and a power of ten that are both exact doubles: one correctly
  // rounded multiplication or division gives the correctly rounded value.
  if (r.exact && r.mantissa <= (1ull << 53) && r.scale >= -22 && r.scale <= 22) {
    double m = static_cast<double>(r.mantissa);
    value = r.scale >= 0 ? m * kPow10[r.scale] : m / kPow10[-r.scale];
  } else {
    // The prefix without tabs or its leading sign, for the full parser.
    std::string text;
    bool sawMantissa = false;
    for (std::size_t i = 0; i < r.end; ++i) {
      char c = s[i];
      if (skipTabs && c == '\t') continue;
      if ((c == '+' || c == '-') && !sawMantissa) continue;  // the leading sign
      sawMantissa = true;
      text += c;
    }
    auto res = std::from_chars(text.data(), text.data() + text.size(), value,
                               std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
      value = r.magnitude < 0 ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return r.negative ? -value : value;
}

// ---- the plain decimal, 8 digits at a time ------------------------------------
//
// Most tokens are a sign, up to 7 digits, a point and up to 7 more, and
// nothing else. Reading them with whole-word arithmetic instead of a loop
// per character avoids a mispredicted branch at every end of a digit run.

static_assert(std::endian::native == std::endian::little,
              "the word-at-a-time digit reading assumes a little-endian machine");

inline std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// How many of the 8 bytes, from the first, are digits. A borrow or carry
// only ever runs from a non-digit byte towards later bytes, so the first
// non-digit is always found exactly.
inline int DigitRun(std::uint64_t v) {
  std::uint64_t below = v - 0x3030303030303030ull;  // bytes under '0' set their top bit
  std::uint64_t above = v + 0x4646464646464646ull;  // bytes over '9' set their top bit
  std::uint64_t mask = (below | above | v) & 0x8080808080808080ull;
  return mask == 0 ? 8 : __builtin_ctzll(mask) / 8;
}

// The value of the first `k` (0 to 7) digit bytes of `v`.
inline std::uint64_t DigitsValue(std::uint64_t v, int k) {
  if (k == 0) return 0;
  std::uint64_t d = (v - 0x3030303030303030ull) << (8 * (8 - k));  // leading zeros
  d = d * 10 + (d >> 8);
  d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return d;
}

constexpr std::uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Reads such a plain decimal at `p`, moving `p` past it; false (and `p`
// left anywhere) when the text there does not start with one. 8 bytes past
// wherever it stops must be readable.
inline bool PlainDecimalAt(const char*& p, const char* end, double& value) {
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t word = Load8(p);
  int wholeDigits = DigitRun(word);
  if (wholeDigits == 8 || wholeDigits > end - p) return false;
  std::uint64_t mantissa = DigitsValue(word, wholeDigits);
  p += wholeDigits;
  int fractionDigits = 0;
  if (p < end && *p == '.') {
    ++p;
    word = Load8(p);
    fractionDigits = DigitRun(word);
    if (fractionDigits == 8 || fractionDigits > end - p) return false;
    mantissa = mantissa * kPow10Int[fractionDigits] + DigitsValue(word, fractionDigits);
    p += fractionDigits;
  }
  if (wholeDigits + fractionDigits == 0) return false;
  // Both exact doubles (at most 14 digits), so one division rounds correctly.
  // (Converted as signed: the mantissa is below 2^63, and the signed
  // conversion is a single instruction.)
  double v = static_cast<double>(static_cast<std::int64_t>(mantissa)) / kPow10[fractionDigits];
  value = negative ? -v : v;
  return true;
}

// True, with the value, when the whole token is such a plain decimal.
inline bool PlainDecimal(std::string_view token, double& value) {
  const char* p = token.data();
  const char* end = p + token.size();
  return PlainDecimalAt(p, end, value) && p == end;
}

#if defined(__SSE2__)
// The low `k` bytes of `v` (k from 0 to 7) moved to the top, zeros below.
inline std::uint64_t TopBytes(std::uint64_t v, int k) { return (v << (63 - 8 * k)) << 1; }

// The 8-digit reduction of DigitsValue, for bytes that already hold 0 to 9.
inline std::uint64_t EightDigits(std::uint64_t d) {
  d = d * 10 + (d >> 8);
  return (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

// Which bytes of a line of at most 63 bytes are not spaces (the tokens'),
// which are digits and which are points, one bit a byte. Only `words`
// stops at the line's end; the others are only looked at within a token.
struct LineMasks {
  std::uint64_t words = 0, digits = 0, points = 0;
};

inline LineMasks Classify(const char* p, std::size_t n) {
  const __m128i space = _mm_set1_epi8(' '), point = _mm_set1_epi8('.');
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  LineMasks m;
  std::uint64_t spaces = 0;
  for (std::size_t k = 0; k < n; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i d = _mm_sub_epi8(bytes, zero);
    auto bits = [&](__m128i equal) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal))) << k;
    };
    spaces |= bits(_mm_cmpeq_epi8(bytes, space));
    m.points |= bits(_mm_cmpeq_epi8(bytes, point));
    m.digits |= bits(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d));
  }
  m.words = ~spaces & ((1ull << n) - 1);
  return m;
}

// The plain decimal of PlainDecimalAt as the whole token from byte `first`
// to byte `last` of the line, read from the line's masks; false for any
// other token. 8 bytes after the token must be readable.
inline bool PlainDecimalToken(const char* p, const LineMasks& m, int first, int last,
                              double& value) {
  const char c = p[first];
  const bool negative = c == '-';
  const int from = first + static_cast<int>(negative || c == '+');
  const int end = last + 1;
  const std::uint64_t token = (2ull << last) - (1ull << from);
  // At most one byte that is not a digit, and that a point.
  const std::uint64_t others = token & ~m.digits;
  if (((others & (others - 1)) | (others & ~m.points)) != 0) return false;
  const int at = std::countr_zero(others | (1ull << end));  // the point, or the end
  const int wholeDigits = at - from;
  const int fractionDigits = end - at - static_cast<int>(others != 0);
  if ((wholeDigits | fractionDigits) > 7 || wholeDigits + fractionDigits == 0) return false;
  // The digits as bytes of 0 to 9: only bytes above a digit can borrow.
  const std::uint64_t whole = TopBytes(Load8(p + from) - 0x3030303030303030ull, wholeDigits);
  const std::uint64_t fraction =
      TopBytes(Load8(p + at + 1) - 0x3030303030303030ull, fractionDigits);
  const std::uint64_t mantissa =
      wholeDigits + fractionDigits <= 8
          ? EightDigits((whole >> (8 * fractionDigits)) | fraction)  // side by side in one word
          : EightDigits(whole) * kPow10Int[fractionDigits] + EightDigits(fraction);
  const double v =
      static_cast<double>(static_cast<std::int64_t>(mantissa)) / kPow10[fractionDigits];
  value = negative ? -v : v;
  return true;
}

// A line of at most 63 bytes, split by a mask of its spaces: where each
// token starts no longer waits for the number before it to be read.
void ScanShortLine(std::string_view line, long maxTokens, VertexScan& out) {
  const char* p = line.data();
  const LineMasks m = Classify(p, line.size());
  std::uint64_t starts = m.words & ~(m.words << 1);
  std::uint64_t lasts = m.words & ~(m.words >> 1);
  long found = 0;
  for (; starts != 0 && found < 5 && found <= maxTokens; ++found) {
    const int first = std::countr_zero(starts), last = std::countr_zero(lasts);
    starts &= starts - 1;
    lasts &= lasts - 1;
    out.text[found] = std::string_view(p + first, static_cast<std::size_t>(last - first + 1));
    double value;
    if (!PlainDecimalToken(p, m, first, last, value))
      value = LeadingNumberPadded(out.text[found],
                                  out.text[found].find('\t') != std::string_view::npos);
    out.value[found] = value;
  }
  // Tokens past the fifth are only counted.
  if (starts != 0) found += std::popcount(starts);
  out.tokens = found > maxTokens ? maxTokens + 1 : found;
}
#endif

}  // namespace

double LeadingNumber(std::string_view token) {
  bool tabs = token.find('\t') != std::string_view::npos;
  Scan r = tabs ? ScanNumber<true>(token) : ScanNumber<false>(token);
  if (!r.digits) return 0.0;
  return Value(token, r, tabs);
}

double LeadingNumberPadded(std::string_view token, bool tabs) {
  double value;
  if (!tabs && PlainDecimal(token, value)) return value;
  Scan r = tabs ? ScanNumber<true>(token) : ScanNumber<false>(token);
  if (!r.digits) return 0.0;
  return Value(token, r, tabs);
}

void ScanVertexLine(std::string_view line, long maxTokens, VertexScan& out) {
#if defined(__SSE2__)
  if (line.size() <= 63) {
    ScanShortLine(line, maxTokens, out);
    return;
  }
#endif
  const char* p = line.data();
  const char* end = p + line.size();
  long found = 0;
  for (;;) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    const char* start = p;
    if (found < 5) {
      // The common case reads the number and finds the token's end at once.
      double value;
      if (PlainDecimalAt(p, end, value) && (p == end || *p == ' ')) {
        out.text[found] = std::string_view(start, static_cast<std::size_t>(p - start));
        out.value[found] = value;
        if (++found > maxTokens) break;
        continue;
      }
      p = start;
    }
    while (p < end && *p != ' ') ++p;
    if (found < 5) {
      std::string_view token(start, static_cast<std::size_t>(p - start));
      out.text[found] = token;
      out.value[found] =
          LeadingNumberPadded(token, token.find('\t') != std::string_view::npos);
    }
    if (++found > maxTokens) break;
  }
  out.tokens = found;
}

bool WholeNumber(std::string_view text, double& value) {
  Scan r = ScanNumber<false>(text);
  if (!r.digits || r.end != text.size()) return false;
  value = Value(text, r, false);
  return true;
}

}  // namespace OGLUtils::world_numbers
