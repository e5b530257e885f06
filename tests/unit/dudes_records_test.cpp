// The walker records and the game set-up.
#include <gtest/gtest.h>

#include <vector>

#include "dudes/cDude.h"
#include "dudes/cDudeType.h"
#include "dudes/mGameSetup.h"

namespace {

// Checks the walker records on their own, then the two lists that SetupGame fills. The record
// tests use local objects, while the set-up tests read lists shared through mGameSetup, so each of
// those calls SetupGame before it indexes anything. The two ma angles go through setter and getter
// overloads of one name; speed, pitch and position are plain fields.
TEST(DudesRecords, NewRecordsAreEmpty) {
  cDude d;
  EXPECT_EQ(d.Name, "");
  EXPECT_EQ(d.DudeType, 0);
  EXPECT_EQ(d.StrafingRight, base::False);
  EXPECT_EQ(d.StrafingLeft, base::False);
  EXPECT_EQ(d.MovingForward, base::False);
  EXPECT_EQ(d.MovingBackward, base::False);
  EXPECT_EQ(d.X, 0.0);
  EXPECT_EQ(d.Y, 0.0);
  EXPECT_EQ(d.Z, 0.0);
  EXPECT_EQ(d.maMod, 0.0f);
  EXPECT_EQ(d.maArg(), 0.0f);
  EXPECT_EQ(d.maBearing(), 0.0f);
  EXPECT_EQ(d.XZBearing, 0.0f);
  cDudeType t;
  for (float f : {t.Height, t.ForwardAccel, t.BackwardAccel, t.StrafeAccel, t.MaxXZAngle,
                  t.MinXZAngle})
    EXPECT_EQ(f, 0.0f);
}

TEST(DudesRecords, BothAnglePropertiesWrapOnWrite) {
  struct Case {
    float written, read;
  };
  // Only values above 360 step down, so 720 stops at 360 and not at 0. Adding 360 to -0.00001
  // rounds to 360 in single precision.
  const std::vector<Case> cases = {
      {725, 5}, {720, 360}, {360, 360}, {360.5f, 0.5f}, {-90, 270},
      {-360, 0}, {-0.5f, 359.5f}, {-0.00001f, 360}, {25, 25},
  };
  for (const auto& c : cases) {
    cDude d;
    d.maBearing(c.written);
    d.maArg(c.written);
    EXPECT_EQ(d.maBearing(), c.read) << c.written;
    EXPECT_EQ(d.maArg(), c.read) << c.written;
  }
  // The pitch is a plain field: no wrapping, no clamping.
  cDude d;
  d.XZBearing = 40;
  EXPECT_EQ(d.XZBearing, 40.0f);
  d.XZBearing = -40;
  EXPECT_EQ(d.XZBearing, -40.0f);
}

TEST(DudesSetup, FillsOneTypeAndThePlayer) {
  mGameSetup::SetupGame();
  // ASSERT, not EXPECT: the references below index element 0, which must exist.
  ASSERT_EQ(mGameSetup::DudeTypes.size(), 1u);
  ASSERT_EQ(mGameSetup::Dudes.size(), 1u);
  const cDudeType& t = mGameSetup::DudeTypes[0];
  // The nearest single-precision numbers, not the decimals.
  EXPECT_NEAR(t.ForwardAccel, 0.0700000003, 5e-10);
  // Neighbouring floats near 0.03 lie about 1.9e-9 apart, so a tolerance of 5e-10 admits a single
  // one.
  EXPECT_NEAR(t.BackwardAccel, 0.0299999993, 5e-10);
  EXPECT_NEAR(t.StrafeAccel, 0.0399999991, 5e-10);
  EXPECT_NEAR(t.Height, 0.600000024, 5e-10);
  EXPECT_EQ(t.MaxXZAngle, 18.0f);
  EXPECT_EQ(t.MinXZAngle, -18.0f);

  const cDude& d = mGameSetup::Dudes[0];
  EXPECT_EQ(d.Name, "Player");
  EXPECT_EQ(d.DudeType, 0);
  EXPECT_EQ(d.maBearing(), 25.0f);
  EXPECT_EQ(d.XZBearing, -5.5f);
  EXPECT_EQ(d.X, 3.5);
  EXPECT_EQ(d.Y, 0.0);
  EXPECT_EQ(d.Z, 6.3);
  EXPECT_EQ(d.maMod, 0.0f);
  EXPECT_EQ(d.maArg(), 0.0f);
  EXPECT_EQ(d.MovingForward, base::False);
}

TEST(DudesSetup, RunningAgainReplacesBothLists) {
  mGameSetup::SetupGame();
  // Changes values in the first entries and lengthens both lists. A set-up that appended, or that
  // corrected only the sizes, would fail below.
  mGameSetup::Dudes[0].X = 99;
  mGameSetup::Dudes[0].MovingForward = base::True;
  mGameSetup::Dudes.resize(3);
  mGameSetup::DudeTypes[0].ForwardAccel = 5;
  mGameSetup::DudeTypes.resize(2);
  mGameSetup::SetupGame();
  ASSERT_EQ(mGameSetup::Dudes.size(), 1u);
  ASSERT_EQ(mGameSetup::DudeTypes.size(), 1u);
  EXPECT_EQ(mGameSetup::Dudes[0].X, 3.5);
  EXPECT_EQ(mGameSetup::Dudes[0].MovingForward, base::False);
  EXPECT_EQ(mGameSetup::DudeTypes[0].ForwardAccel, 0.07f);
}

}  // namespace
