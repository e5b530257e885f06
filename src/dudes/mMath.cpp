#include "dudes/mMath.h"

#include <cmath>

#include "base/values.h"

namespace mMath {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTurn = 360.0;

// One step of the wrapping rule: the difference, stored in single precision.
float StepDownOnce(float b) { return static_cast<float>(static_cast<double>(b) - kTurn); }

// The result of `while (b > limit) b = b - 360` with every difference stored
// in single precision, without taking one step per turn.
//
// Below 2^27 a float's spacing divides 360, so every difference that stays
// above the limit is exact and only the last one (which may cross zero)
// rounds: the value before that last step follows from fmod. Above 2^27 the
// steps round, but within one binade they all subtract the same amount
// (after at most two settling steps, as rounding ties go to even), so a whole
// binade is crossed in one jump. Where a step no longer changes the value
// (spacing of 1024 and more) stepping would never end; such a value is no
// meaningful angle, and its exact residue is used instead.
float StepDown(float b, float limit) {
  constexpr float kExactBelow = 134217728.0f;  // 2^27
  while (b >= kExactBelow) {
    float n1 = StepDownOnce(b);
    if (n1 == b) {
      double r = std::fmod(static_cast<double>(b), kTurn);
      b = static_cast<float>(r == 0.0 ? kTurn : r);  // exact: a multiple of 8
      break;
    }
    float n2 = StepDownOnce(n1);
    float n3 = StepDownOnce(n2);
    double step = static_cast<double>(n2) - n3;
    int binade = std::ilogb(n1);
    if (step > 0 && std::ilogb(n3) == binade && static_cast<double>(n1) - n2 == step) {
      // Stay two steps clear of the binade's floor so every jumped step
      // keeps the same spacing and rounding.
      double floor = std::ldexp(1.0, binade);
      double k = std::floor((static_cast<double>(n3) - floor) / step) - 2.0;
      b = k > 0 ? static_cast<float>(n3 - k * step) : n3;
    } else {
      b = n3;
    }
  }
  if (!(b > limit)) return b;
  double d = static_cast<double>(b) - limit;
  double r = std::fmod(d, kTurn);
  double last = limit + (r == 0.0 ? kTurn : r);  // in (limit, limit + 360]
  return static_cast<float>(last - kTurn);
}

}  // namespace

float WrapAngle(float a) {
  // Neither can be wrapped (stepping never ends on infinity); both mean an
  // arithmetic fault upstream.
  if (!std::isfinite(a)) base::Raise(base::ErrorKind::Overflow, "angle is not a number");
  if (a > 360.0f) a = StepDown(a, 360.0f);
  if (a < 0.0f) {
    // a + 360 rounds exactly as -((-a) - 360) does; an exact zero is +0.
    a = -StepDown(-a, 0.0f);
    if (a == 0.0f) a = 0.0f;
  }
  return a;
}

float DegToRad(float d) { return base::Sng(static_cast<double>(d) * kPi / 180.0); }

float RadToDeg(float r) { return base::Sng(static_cast<double>(r) * 180.0 / kPi); }

float PolarX(float m, float a) {
  return base::Sng(static_cast<double>(m) * std::sin(static_cast<double>(DegToRad(a))));
}

float PolarZ(float m, float a) {
  return base::Sng(static_cast<double>(m) * std::cos(static_cast<double>(DegToRad(a))));
}

float Magnitude(double x, double z) { return base::Sng(std::sqrt(x * x + z * z)); }

float BearingFromComponents(float x, float z) {
  if (x == 0.0f) return z < 0.0f ? 180.0f : 0.0f;
  float f = RadToDeg(static_cast<float>(std::atan(static_cast<double>(z) / x)));
  double bearing = x > 0.0f ? 90.0 - f : 270.0 - f;
  return static_cast<float>(bearing);
}

float PolarBearing(double x, double z) {
  return BearingFromComponents(base::Sng(x), base::Sng(z));
}

void AddPolar(float& m, float& a, float m2, float a2) {
  // Both sums from the entry values, before either is replaced.
  float X = base::Sng(static_cast<double>(PolarX(m2, a2)) + PolarX(m, a));
  float Z = base::Sng(static_cast<double>(PolarZ(m, a)) + PolarZ(m2, a2));
  m = Magnitude(X, Z);
  a = PolarBearing(X, Z);
}

}  // namespace mMath
