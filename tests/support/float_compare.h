// Comparing single-precision results step by step of the float grid.
#pragma once

#include <cmath>
#include <limits>

namespace testing_support {

// True when `actual` lies within n representable floats of `expected`.
inline bool WithinUlps(float expected, float actual, int n = 1) {
  float lo = expected, hi = expected;
  for (int i = 0; i < n; ++i) {
    lo = std::nextafter(lo, -std::numeric_limits<float>::infinity());
    hi = std::nextafter(hi, std::numeric_limits<float>::infinity());
  }
  return actual >= lo && actual <= hi;
}

}  // namespace testing_support
