#include "input/caption_number.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <stdexcept>

#include "base/values.h"

namespace mCursor {

std::string CaptionNumber(float value, char decimalSeparator) {
  // A float times 100 is exact in double (24 significant bits times a 7-bit
  // factor), so the half-to-even decision is made on the float's true value:
  // 24.945f is really 24.94499969... and reads 24.94, 0.125f reads 0.12.
  const double hundredths = base::RoundHalfEven(static_cast<double>(value) * 100.0);
  if (hundredths == 0.0) return "0";  // also for values that round to -0
  const bool negative = hundredths < 0.0;
  const double magnitude = std::fabs(hundredths);
  std::string text;
  char buffer[512];
  if (magnitude / 100.0 >= 1e15) {
    // Beyond fifteen digits the general form turns to an exponent.
    std::snprintf(buffer, sizeof buffer, "%.14E", magnitude / 100.0);
    std::string s = buffer;
    std::string::size_type e = s.find('E');
    std::string mantissa = s.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    std::string::size_type dot = mantissa.find('.');
    if (dot != std::string::npos) mantissa[dot] = decimalSeparator;
    text = mantissa + s.substr(e);
  } else {
    // The whole number of hundredths, digit for digit.
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    std::string digits = buffer;
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - 2);
    std::string fraction = digits.substr(digits.size() - 2);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    text = whole;
    if (!fraction.empty()) text += decimalSeparator + fraction;
  }
  return negative ? "-" + text : text;
}

namespace {

// The separator once found. Building the user's locale takes some 200 us,
// too much for every mouse move, and the environment it is read from does
// not change while the program runs.
bool separatorKnown = false;
char separator = '.';

char SeparatorOfTheEnvironment() {
  try {
    // A locale object of its own: the global C and C++ locales stay as
    // they are, so nothing else starts writing commas.
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::runtime_error&) {
    return '.';  // the environment names a locale this system does not have
  }
}

}  // namespace

char UserDecimalSeparator() {
  if (!separatorKnown) {
    separator = SeparatorOfTheEnvironment();
    separatorKnown = true;
  }
  return separator;
}

void ForgetUserDecimalSeparator() { separatorKnown = false; }

}  // namespace mCursor
