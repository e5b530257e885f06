// Reading a vertex line: a short line is read through masks of its bytes,
// a longer one token by token, and any token that is not a plain decimal
// by the general reader. Every way must give what the general reader gives
// for the token alone, bit for bit, whatever lies past the line's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/random_digits.h"
#include "world/world.h"
#include "world/world_numbers.h"

namespace {

namespace wn = OGLUtils::world_numbers;

// `line` followed by `slack` (at least kLineSlack bytes) in one buffer, so
// the bytes past the line's end are the given ones.
struct Read {
  long tokens = 0;
  std::string text[5];
  double value[5] = {0, 0, 0, 0, 0};
};
Read Scan(const std::string& line, const std::string& slack, long maxTokens = 32768) {
  std::string buffer = line + slack;
  buffer.resize(line.size() + std::max(slack.size(), wn::kLineSlack), ' ');
  wn::VertexScan scan;
  wn::ScanVertexLine(std::string_view(buffer.data(), line.size()), maxTokens, scan);
  Read r;
  r.tokens = scan.tokens;
  for (long k = 0; k < 5 && k < scan.tokens; ++k) {
    r.text[k] = std::string(scan.text[k]);
    r.value[k] = scan.value[k];
  }
  return r;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Tokens at the edges of the plain decimal form (digit counts on either
// side of the point, signs, points, trailing letters, exponents, values
// past double's range and below its normal range), each read in every
// place of a line: first, inner, last with the line's end right after it.
TEST(VertexLine, TokensAtTheEdgesOfThePlainFormReadAsAlone) {
  const char* tokens[] = {
      "0", "-0", "+0", "-0.0", "0.", "-.0", ".5", "-.5", "+5.", "5.", "-", "+", ".", "-.",
      "+.", "+-1", "-+1", "--1", "1-2", "1.2.3", "1..2", "..5",
      "1234567", "12345678", "1234567.5", "12345678.5", "0.1234567", "0.12345678",
      "1234.5678", "1234.56789", "12345.678", "1.2345678", "1234567.1234567",
      "0000000.5000000", "00000000.5", "-9999999.9999999", "9999999.99999999",
      "12abc", "1.5x", "-2.25e", "1.5e3", "1.5E-3", "2e+2", "1d5", "7,5", "1\t.5", "\t-3",
      "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
      "1.7976931348623157e308", "3.4028235e38", "0.1000000000000000055511151231257827",
  };
  for (const char* t : tokens) {
    const std::string token = t;
    const double alone = wn::LeadingNumber(token);
    const std::string lines[] = {
        token + " 1 2 3 4",
        "1 " + token + " 2 3 4",
        "1 2 3 4 " + token,
        "   1 2 3   4 " + token + "   ",
    };
    const int where[] = {0, 1, 4, 4};
    for (int i = 0; i < 4; ++i) {
      // What lies past the end must not be read as part of the last token.
      for (const char* slack : {"                ", "5.25e3.7.0123456789", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"}) {
        const Read scan = Scan(lines[i], slack);
        ASSERT_EQ(scan.tokens, 5) << '"' << lines[i] << '"';
        EXPECT_EQ(Bits(scan.value[where[i]]), Bits(alone))
            << '"' << lines[i] << "\" token " << where[i] << " reads " << scan.value[where[i]]
            << ", alone " << alone;
      }
    }
  }
}

// The short-line reading stops at 63 bytes: the same tokens on lines of
// 62, 63, 64 and 65 bytes, the last token running to the line's end.
TEST(VertexLine, LinesAroundTheShortLineLengthReadAlike) {
  for (int length = 60; length <= 66; ++length) {
    std::string line = "-12.776520 -0.672358 -12.971325 0.852628 ";
    while (line.size() + 8 < static_cast<std::size_t>(length)) line = " " + line;
    line += std::string(static_cast<std::size_t>(length) - line.size() - 7, '0') + "1.52339";
    ASSERT_EQ(line.size(), static_cast<std::size_t>(length));
    const Read scan = Scan(line, "9999999999999999");
    ASSERT_EQ(scan.tokens, 5) << line;
    EXPECT_EQ(scan.value[0], -12.776520) << line;
    EXPECT_EQ(scan.value[3], 0.852628) << line;
    EXPECT_EQ(Bits(scan.value[4]), Bits(wn::LeadingNumber(line.substr(line.rfind(' ') + 1))))
        << line;
  }
}

// Token counts: past the fifth only counted, and capped at maxTokens + 1.
TEST(VertexLine, TokensAreCountedPastTheFifthUpToTheCap) {
  struct Case {
    std::string line;
    long maxTokens;
    long tokens;
  } cases[] = {
      {"", 32768, 0},
      {"     ", 32768, 0},
      {"1", 32768, 1},
      {" 1  2 ", 32768, 2},
      {"1 2 3 4 5 6 7 8", 32768, 8},
      {"1 2 3 4 5 6 7 8", 2, 3},
      {"1 2 3 4 5 6 7 8", 6, 7},
      {std::string(31, 'x') + std::string(" 1") + std::string(15, ' ') + "2 3 4 5", 32768, 6},
      // 32 one-byte tokens fill 63 bytes exactly.
      {[] { std::string s = "1"; for (int i = 1; i < 32; ++i) s += " 1"; return s; }(), 32768, 32},
      {[] { std::string s = "1"; for (int i = 1; i < 33; ++i) s += " 1"; return s; }(), 32768, 33},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scan(c.line, "1 1 1 1 1 1 1 1 1", c.maxTokens).tokens, c.tokens)
        << '"' << c.line << "\" capped at " << c.maxTokens + 1;
  }
}

// Many generated lines, short and long, of plain decimals of every length
// mixed with other tokens, each token checked against the general reader
// of that token alone, and the count against SplitTokens.
TEST(VertexLine, GeneratedLinesReadAsEachTokenAlone) {
  testing_support::RandomDigits random(0x51756f7276616c65ull);
  auto next = [&](unsigned below) { return random.Below(below); };
  auto digits = [&](unsigned count) { return random.Digits(count); };
  const char* odd[] = {"e5", "1e", "-", ".", "x", "\t", "1.2.3", "1e-5", "3E+7", "1\t2",
                       "0x1p3", "inf", "+-2", "5..", "2e400", "9.9e-330"};
  auto token = [&]() -> std::string {
    if (next(8) == 0) return odd[next(sizeof odd / sizeof odd[0])];
    std::string t = next(3) == 0 ? "-" : next(6) == 0 ? "+" : "";
    t += digits(next(10));
    if (next(4) != 0) {
      t += '.';
      t += digits(next(10));
    }
    if (next(10) == 0) {
      t += next(2) ? "abc" : "e-";
      t += std::to_string(next(400));
    }
    return t;
  };
  int checked = 0;
  for (int i = 0; i < 40000; ++i) {
    std::string line(next(3), ' ');
    const int count = 1 + static_cast<int>(next(i % 3 == 0 ? 12 : 7));
    for (int k = 0; k < count; ++k) {
      if (k > 0) line += std::string(1 + next(2) * next(3), ' ');
      line += token();
    }
    line += std::string(next(2), ' ');
    std::string slack;
    for (int k = 0; k < 20; ++k) slack += "0123456789.. e-\t"[next(16)];
    const Read scan = Scan(line, slack);
    const std::vector<std::string> split = OGLUtils::SplitTokens(line, ' ');
    ASSERT_EQ(scan.tokens, static_cast<long>(split.size())) << '"' << line << '"';
    for (std::size_t k = 0; k < split.size() && k < 5; ++k) {
      ASSERT_EQ(scan.text[k], split[k]) << '"' << line << "\" token " << k;
      const double alone = wn::LeadingNumber(split[k]);
      ASSERT_EQ(Bits(scan.value[k]), Bits(alone))
          << '"' << line << "\" token " << k << " reads " << scan.value[k] << ", alone " << alone;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100000);
}

}  // namespace
