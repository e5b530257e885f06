// A small repeatable source of pseudo-random numbers and digit strings, so
// that generated test inputs are the same on every run and machine.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

class RandomDigits {
 public:
  explicit RandomDigits(std::uint64_t seed) : state_(seed) {}

  // A number from 0 to below - 1.
  unsigned Below(unsigned below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>((state_ >> 33) % below);
  }

  // `count` decimal digits.
  std::string Digits(unsigned count) {
    std::string d;
    for (unsigned i = 0; i < count; ++i) d += static_cast<char>('0' + Below(10));
    return d;
  }

 private:
  std::uint64_t state_;
};

}  // namespace testing_support
