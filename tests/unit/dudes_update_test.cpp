// The per-pass walker update: thrust, friction, motion and mouse look.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/values.h"
#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "input/mCursor.h"
#include "support/float_compare.h"

namespace {

using testing_support::WithinUlps;

// Drives the walker update, either whole through UpdateDudes or one step at a time. A test sets
// movement flags or pointer offsets, runs the update and reads the walker back from
// mGameSetup::Dudes. Walkers, types, pointer offsets and CurrentDude are all shared state, so
// SetUp rebuilds them before each test. The steps take no argument and work on the walker that
// CurrentDude selects.
class DudesUpdate : public ::testing::Test {
 protected:
  // CurrentDude must go back to 0 because UpdateDudes leaves it past the last walker, where a step
  // called directly would find no record. Some tests also call this between cases to bring the
  // walker to rest.
  void SetUp() override {
    mGameSetup::SetupGame();
    mCursor::MouseOffsetX = 0;
    mCursor::MouseOffsetY = 0;
    mDudes::CurrentDude = 0;
  }
  cDude& Player() { return mGameSetup::Dudes[0]; }
  // Offsets are stored as 16-bit values, so arguments must fit that range. A positive x lowers the
  // facing and a positive y lowers the pitch, by 1 degree per 150 units in each pass.
  void Pointer(int x, int y) {
    mCursor::MouseOffsetX = static_cast<std::int16_t>(x);
    mCursor::MouseOffsetY = static_cast<std::int16_t>(y);
  }
};

TEST_F(DudesUpdate, ForwardKeyHeldForThreePasses) {
  struct Pass {
    float maMod;
    double X, Z;
  };
  // Each pass adds the thrust and then keeps 0.7 of the speed: 0.07 * 0.7 = 0.049, then (0.049 +
  // 0.07) * 0.7 = 0.0833. The walker moves by the speed after friction: X = 3.5 - 0.049 * sin 25 =
  // 3.4792917.
  const std::vector<Pass> passes = {
      {0.049f, 3.4792917, 6.2555909},
      {0.0833f, 3.4440876, 6.1800955},
      {0.10731f, 3.3987364, 6.0828396},
  };
  for (std::size_t i = 0; i < passes.size(); ++i) {
    Player().MovingForward = base::True;  // as the key commands do each pass
    mDudes::UpdateDudes();
    const cDude& d = Player();
    // The update uses up the flag, which is why the loop sets it again for every pass.
    EXPECT_EQ(d.MovingForward, base::False) << "pass " << i + 1;
    EXPECT_TRUE(WithinUlps(passes[i].maMod, d.maMod)) << "pass " << i + 1 << ": " << d.maMod;
    EXPECT_EQ(d.maArg(), 25.0f);
    EXPECT_EQ(static_cast<float>(d.X), static_cast<float>(passes[i].X)) << "pass " << i + 1;
    EXPECT_EQ(static_cast<float>(d.Z), static_cast<float>(passes[i].Z)) << "pass " << i + 1;
    EXPECT_NEAR(d.X, passes[i].X, 5e-8);
    EXPECT_NEAR(d.Z, passes[i].Z, 5e-8);
    EXPECT_EQ(d.Y, 0.0);
  }
  EXPECT_EQ(mDudes::CurrentDude, 1);  // the upper bound plus one
}

// Perpendicular thrusts of 0.07 and 0.04 add to sqrt(0.0065) = 0.0806226. The direction is 25 -
// atan(0.04 / 0.07) = 25 - 29.7449 = -4.7449, stored wrapped as 355.2551.
TEST_F(DudesUpdate, ForwardWithRightStrafe) {
  Player().MovingForward = base::True;
  Player().StrafingRight = base::True;
  mDudes::ApplyMovementFlags();
  // To the digits given: half a unit in the last place shown.
  EXPECT_NEAR(Player().maMod, 0.0806226, 5e-8);
  EXPECT_NEAR(Player().maArg(), 355.2551, 5e-5);
  mDudes::ApplyFriction();
  EXPECT_NEAR(Player().maMod, 0.0564358, 5e-8);
  EXPECT_EQ(Player().StrafingRight, base::False);
  EXPECT_EQ(Player().MovingForward, base::False);
}

TEST_F(DudesUpdate, RightThrustAloneLeavesItsDirection) {
  // 0.04 at 25 - 90 = -65, stored wrapped as 295.
  Player().StrafingRight = base::True;
  mDudes::ApplyMovementFlags();
  EXPECT_NEAR(Player().maArg(), 295.0f, 1e-4);
  EXPECT_TRUE(WithinUlps(0.04f, Player().maMod)) << Player().maMod;
}

TEST_F(DudesUpdate, OppositeKeysBothThrust) {
  Player().MovingForward = base::True;
  Player().MovingBackward = base::True;
  mDudes::ApplyMovementFlags();
  mDudes::ApplyFriction();
  // Backward thrust is weaker than forward, so 0.07 - 0.03 = 0.04 remains along the facing, and
  // friction makes it 0.028.
  EXPECT_NEAR(Player().maMod, 0.028f, 2e-8);
  EXPECT_NEAR(Player().maArg(), 25.0f, 1e-4);

  // Without a new set-up the 0.028 left from the first half would be added to the strafes.
  SetUp();
  Player().StrafingLeft = base::True;
  Player().StrafingRight = base::True;
  mDudes::ApplyMovementFlags();
  EXPECT_LT(Player().maMod, 1e-8f);  // the two strafes cancel but for rounding
  EXPECT_EQ(Player().StrafingLeft, base::False);
}

TEST_F(DudesUpdate, CoastsAfterRelease) {
  Player().MovingForward = base::True;
  mDudes::UpdateDudes();
  float speed = Player().maMod;
  for (int pass = 0; pass < 3; ++pass) {
    double x = Player().X, z = Player().Z;
    mDudes::UpdateDudes();
    // The product is formed in double and then narrowed. The comparison below is exact, so a
    // single-precision 0.7 here might differ in the last bit.
    speed = static_cast<float>(speed * 0.7);
    EXPECT_EQ(Player().maMod, speed);
    EXPECT_EQ(Player().maArg(), 25.0f);
    // Still moving along (-sin 25, -cos 25).
    EXPECT_LT(Player().X, x);
    EXPECT_LT(Player().Z, z);
    // The ratio of the two displacements depends on direction alone, so it stays tan 25 while the
    // speed falls.
    EXPECT_NEAR((x - Player().X) / (z - Player().Z), std::tan(25 * 3.14159265358979 / 180), 1e-6);
  }
}

TEST_F(DudesUpdate, MouseLookDeadZoneAndLimits) {
  struct Case {
    const char* what;
    int ox, oy;
    float facing, pitch;
    float facingAfter, pitchAfter;
  };
  // The dead zone is a circle of radius 10, edge included: (6, 8) has length 10 and does nothing,
  // (7, 8) has about 10.63. Outside it the full offset counts, not the excess: 25 - 7 / 150 =
  // 24.953333. The limits are applied only when the walker turns, so a pitch of 40 survives inside
  // the dead zone.
  const std::vector<Case> cases = {
      {"exactly on the dead zone's edge", 6, 8, 25, -5.5f, 25, -5.5f},
      {"just outside", 7, 8, 25, -5.5f, 24.953333f, -5.553333f},
      {"pointer below: pitch clamped to the upper limit", 0, -150, 25, 17.99f, 25, 18},
      {"pointer above: clamped to the lower limit", 0, 150, 25, -17.99f, 25, -18},
      {"outside the limits, inside the dead zone", 3, 4, 25, 40, 25, 40},
      {"outside the limits, turning", 0, 20, 25, 40, 25, 18},
      {"facing wraps below 0", 150, 0, 0.02f, 0, 359.02f, 0},
      {"facing wraps above 360", -300, 0, 359.5f, 0, 1.5f, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    Pointer(c.ox, c.oy);
    Player().maBearing(c.facing);
    Player().XZBearing = c.pitch;
    mDudes::ApplyMouseLook();
    EXPECT_TRUE(WithinUlps(c.facingAfter, Player().maBearing())) << c.what << ": " << Player().maBearing();
    EXPECT_TRUE(WithinUlps(c.pitchAfter, Player().XZBearing)) << c.what << ": " << Player().XZBearing;
  }
}

TEST_F(DudesUpdate, UpperLimitIsAppliedBeforeTheLowerOne) {
  // With crossed limits only the order decides: the lower limit, applied
  // last, wins.
  mGameSetup::DudeTypes[0].MaxXZAngle = -5;
  mGameSetup::DudeTypes[0].MinXZAngle = 5;
  Player().XZBearing = 0;
  // An offset of 20 clears the dead zone, so the limits are applied. The pitch goes to -0.133,
  // then to -5 by the upper limit and to 5 by the lower; the reverse order would end at -5.
  Pointer(0, 20);
  mDudes::ApplyMouseLook();
  EXPECT_EQ(Player().XZBearing, 5.0f);
}

TEST_F(DudesUpdate, EveryWalkerTurnsWithinItsOwnTypesLimits) {
  cDudeType wide = mGameSetup::DudeTypes[0];
  wide.MaxXZAngle = 30;
  wide.MinXZAngle = -30;
  mGameSetup::DudeTypes.push_back(wide);
  cDude other;
  other.DudeType = 1;
  other.maBearing(100);
  mGameSetup::Dudes.push_back(other);
  for (auto& d : mGameSetup::Dudes) d.XZBearing = 17;
  Pointer(-150, -450);  // left of and below the zero point: turn left, tilt down 3
  mDudes::UpdateDudes();
  // Both pitches reach 17 + 3 = 20, which is past the first type's limit of 18 but within the
  // second's 30.
  EXPECT_EQ(mGameSetup::Dudes[0].XZBearing, 18.0f);
  EXPECT_EQ(mGameSetup::Dudes[1].XZBearing, 20.0f);
  EXPECT_EQ(mGameSetup::Dudes[0].maBearing(), 26.0f);
  EXPECT_EQ(mGameSetup::Dudes[1].maBearing(), 101.0f);

  Pointer(0, 900);  // far above: tilt up 6 per pass
  // Ten passes are enough for both: from 20 down to -30 at 6 a pass takes nine.
  for (int i = 0; i < 10; ++i) mDudes::UpdateDudes();
  EXPECT_EQ(mGameSetup::Dudes[0].XZBearing, -18.0f);
  EXPECT_EQ(mGameSetup::Dudes[1].XZBearing, -30.0f);
  EXPECT_EQ(mDudes::CurrentDude, 2);
}

TEST_F(DudesUpdate, AnEmptyListUpdatesNothing) {
  mGameSetup::Dudes.clear();
  mDudes::UpdateDudes();
  EXPECT_EQ(mDudes::CurrentDude, 0);
}

TEST_F(DudesUpdate, AWalkerOfAMissingTypeIsAFault) {
  // One past the only type. The error comes even with no movement flag set and the pointer at
  // rest.
  Player().DudeType = 1;
  try {
    mDudes::UpdateDudes();
    ADD_FAILURE() << "no error";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::SubscriptOutOfRange);
  }
}

TEST_F(DudesUpdate, TheLoopIndexIsSixteenBits) {
  // Upper bound 32767: every walker is updated, then the step to 32768
  // overflows.
  mGameSetup::Dudes.assign(32768, cDude{});
  for (auto& d : mGameSetup::Dudes) d.MovingForward = base::True;
  try {
    mDudes::UpdateDudes();
    ADD_FAILURE() << "no error";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
  }
  // The failed step to 32768 leaves the index at its last valid value.
  EXPECT_EQ(mDudes::CurrentDude, 32767);
  EXPECT_EQ(mGameSetup::Dudes.back().MovingForward, base::False);
  EXPECT_GT(mGameSetup::Dudes.back().maMod, 0.0f);

  // Upper bound 32768 does not fit at all: nothing is updated.
  mGameSetup::Dudes.assign(32769, cDude{});
  mGameSetup::Dudes[0].MovingForward = base::True;
  try {
    mDudes::UpdateDudes();
    ADD_FAILURE() << "no error";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
  }
  // The flag is still set, so the error came before the first walker was handled.
  EXPECT_EQ(mGameSetup::Dudes[0].MovingForward, base::True);
}

}  // namespace
