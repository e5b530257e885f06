// Angle wrapping and polar-vector arithmetic, against worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/values.h"
#include "dudes/mMath.h"
#include "support/float_compare.h"

namespace {

using testing_support::WithinUlps;

// The wrapping rule taken literally, one turn per step.
float SteppedWrap(float a) {
  while (a > 360.0f) a = static_cast<float>(static_cast<double>(a) - 360.0);
  while (a < 0.0f) a = static_cast<float>(static_cast<double>(a) + 360.0);
  return a;
}

struct WrapCase {
  float in;
  float out;
};

TEST(DudesMath, WrapAngleGivesTheSteppingRuleResults) {
  const std::vector<WrapCase> cases = {
      {725.0f, 5.0f},   {720.0f, 360.0f},  {360.0f, 360.0f}, {360.5f, 0.5f},
      {0.0f, 0.0f},     {-90.0f, 270.0f},  {-360.0f, 0.0f},  {-0.5f, 359.5f},
      {-0.00001f, 360.0f}, {25.0f, 25.0f}, {1080.25f, 0.25f},
      {-720.0f, 0.0f},  {-1000.0f, 80.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mMath::WrapAngle(c.in), c.out) << "wrapping " << c.in;
    EXPECT_EQ(mMath::WrapAngle(c.in), SteppedWrap(c.in)) << "wrapping " << c.in;
  }
  // An exact zero from stepping up is +0, not -0.
  EXPECT_FALSE(std::signbit(mMath::WrapAngle(-360.0f)));
}

TEST(DudesMath, WrapAngleFarOutsideMatchesSteppingWhereSteppingEnds) {
  // Above 2^27 the single-precision steps round, and differently per binade;
  // stepping still ends below about 2^33.
  const std::vector<float> values = {
      1.0e8f,        134217728.0f,  134217744.0f, 1.4e8f,   2.7e8f,   268435440.0f,
      5.0e8f,        1.0e9f,        2.0e9f,       4.0e9f,   8.0e9f,   8589934592.0f,
      -1.4e8f,       -3.0e8f,       -5.0e9f,      -8.0e9f,  -8589934592.0f,
  };
  for (float v : values) EXPECT_EQ(mMath::WrapAngle(v), SteppedWrap(v)) << "wrapping " << v;
}

TEST(DudesMath, WrapAngleEndsForAnyFiniteValue) {
  // Here a single-precision step no longer changes the value; the exact
  // residue is used, a whole number of turns still reading 360 (or 0 from
  // below) as near the range.
  const float turns = 386547056640.0f;  // 360 * 2^30, exactly
  EXPECT_EQ(mMath::WrapAngle(turns), 360.0f);
  EXPECT_EQ(mMath::WrapAngle(-turns), 0.0f);
  for (float v : {1.0e10f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::max(),
                  -std::numeric_limits<float>::max()}) {
    float w = mMath::WrapAngle(v);
    EXPECT_GE(w, 0.0f) << v;
    EXPECT_LE(w, 360.0f) << v;
    // The residue in (0, 360] from above, [0, 360) from below.
    double expected = std::fmod(static_cast<double>(v), 360.0);
    if (v > 0 && expected == 0) expected = 360.0;
    if (v < 0 && expected < 0) expected += 360.0;
    EXPECT_EQ(w, static_cast<float>(expected)) << v;
  }
}

TEST(DudesMath, WrapAngleRejectsNonNumbers) {
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    try {
      mMath::WrapAngle(v);
      ADD_FAILURE() << "no error for " << v;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
    }
  }
}

TEST(DudesMath, ConversionsUseTheNarrowedPi) {
  EXPECT_EQ(static_cast<double>(mMath::DegToRad(180.0f)), 3.1415927410125732);
  EXPECT_EQ(mMath::RadToDeg(static_cast<float>(3.14159265358979 / 4)), 45.0f);
  // sin of the narrowed pi is not 0, nor is cos of a narrowed right angle.
  EXPECT_TRUE(WithinUlps(-8.74227766e-08f, mMath::PolarX(1.0f, 180.0f)));
  EXPECT_NE(mMath::PolarZ(0.07f, 90.0f), 0.0f);
  EXPECT_NEAR(mMath::PolarZ(0.07f, 90.0f), -3e-9, 0.1e-9);
  EXPECT_EQ(mMath::Magnitude(3.0, 4.0), 5.0f);
}

struct BearingCase {
  float x, z, bearing;
};

TEST(DudesMath, BearingFromComponentsTable) {
  const std::vector<BearingCase> exact = {
      {0, 1, 0},     {1, 1, 45},     {1, 0, 90},   {1, -1, 135}, {0, -1, 180},
      {-1, -1, 225}, {-1, 0, 270},   {-1, 1, 315}, {0, 0, 0},    {-0.0f, -1, 180},
      {-0.0f, 1, 0},
      // x tiny beside a positive z: the arctangent narrows to -90, giving
      // 360, which is kept and not folded to 0.
      {-1e-9f, 1, 360},
  };
  for (const auto& c : exact)
    EXPECT_EQ(mMath::BearingFromComponents(c.x, c.z), c.bearing) << c.x << ", " << c.z;
  EXPECT_NEAR(mMath::BearingFromComponents(3, 4), 36.8699, 0.00005);
  EXPECT_EQ(mMath::PolarBearing(-1e-9, 1.0), 360.0f);
}

TEST(DudesMath, AddPolarWorkedSums) {
  // Two right angles: size and direction within single-precision rounding.
  float m = 0.1f, a = 0.0f, m2 = 0.1f, a2 = 90.0f;
  mMath::AddPolar(m, a, m2, a2);
  EXPECT_NEAR(m, 0.1414213, 1e-7);
  EXPECT_TRUE(WithinUlps(45.0f, a)) << a;
  EXPECT_EQ(m2, 0.1f);  // the added vector is read only
  EXPECT_EQ(a2, 90.0f);

  // A vector at rest takes the added vector exactly, whatever its direction.
  for (float rest : {0.0f, 200.0f, 359.5f}) {
    m = 0.0f, a = rest;
    mMath::AddPolar(m, a, 0.07f, 25.0f);
    EXPECT_EQ(m, 0.07f);
    EXPECT_EQ(a, 25.0f);
  }

  // Opposite vectors: the sines do not cancel, as DegToRad(180) is not pi.
  m = 0.1f, a = 0.0f;
  mMath::AddPolar(m, a, 0.1f, 180.0f);
  EXPECT_NEAR(m, 8.7e-9, 0.05e-9);
  EXPECT_EQ(a, 270.0f);

  m = 0.1f, a = 0.0f;
  mMath::AddPolar(m, a, 0.05f, 180.0f);
  EXPECT_TRUE(WithinUlps(0.05f, m)) << m;
  EXPECT_EQ(a, 360.0f);
}

}  // namespace
