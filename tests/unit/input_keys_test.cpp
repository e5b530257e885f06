// The key table turned into movement flags and the B, L and F toggles.
// (What B and L do to the GL state is checked in the GL tier.)
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dudes/mGameSetup.h"
#include "input/mKeyboard.h"

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kB = 66, kF = 70, kL = 76;

class InputKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    mGameSetup::SetupGame();
    mKeyboard::KeyState.fill(base::False);
    mKeyboard::BlendOn = mKeyboard::BlendKeyLatch = base::False;
    OGLUtils::LightingOn = OGLUtils::LightKeyLatch = base::False;
    OGLUtils::FilterKeyLatch = base::False;
    OGLUtils::TextureFilter = 0;
  }
  static void Key(int code, bool down) {
    mKeyboard::KeyState[code] = down ? base::True : base::False;
  }
  cDude& Player() { return mGameSetup::Dudes[0]; }
};

TEST_F(InputKeys, ArrowsSetTheirFlagsAndNeverClearThem) {
  struct Case {
    int key;
    base::Bool16 cDude::*flag;
  };
  const std::vector<Case> cases = {
      {kRight, &cDude::StrafingRight},
      {kLeft, &cDude::StrafingLeft},
      {kUp, &cDude::MovingForward},
      {kDown, &cDude::MovingBackward},
  };
  for (const auto& c : cases) {
    SetUp();
    Key(c.key, true);
    mKeyboard::ProcessKeys();
    for (const auto& other : cases)
      EXPECT_EQ(Player().*other.flag, other.key == c.key ? base::True : base::False)
          << "key " << c.key << ", flag of key " << other.key;
    // Released: the flag stays until the update consumes it.
    Key(c.key, false);
    mKeyboard::ProcessKeys();
    EXPECT_EQ(Player().*c.flag, base::True) << "key " << c.key;
  }
}

TEST_F(InputKeys, OppositeArrowsSetBothFlags) {
  Key(kLeft, true);
  Key(kRight, true);
  Key(kUp, true);
  Key(kDown, true);
  mKeyboard::ProcessKeys();
  EXPECT_EQ(Player().StrafingLeft, base::True);
  EXPECT_EQ(Player().StrafingRight, base::True);
  EXPECT_EQ(Player().MovingForward, base::True);
  EXPECT_EQ(Player().MovingBackward, base::True);
}

TEST_F(InputKeys, OtherKeysDoNothing) {
  for (int code = 0; code < 256; ++code)
    if (code < kLeft || (code > kDown && code != kB && code != kF && code != kL)) Key(code, true);
  mKeyboard::ProcessKeys();
  EXPECT_EQ(Player().StrafingLeft | Player().StrafingRight | Player().MovingForward |
                Player().MovingBackward,
            base::False);
  EXPECT_EQ(mKeyboard::BlendOn, base::False);
  EXPECT_EQ(OGLUtils::LightingOn, base::False);
  EXPECT_EQ(OGLUtils::TextureFilter, 0);
}

// One pass per entry: whether the key is down when the pass runs, and the
// toggle state and latch the pass leaves.
struct LatchStep {
  bool down;
  base::Bool16 state;
  base::Bool16 latch;
};

void RunLatchTable(int key, const std::function<base::Bool16()>& state,
                   const std::function<base::Bool16()>& latch) {
  constexpr base::Bool16 T = base::True, F = base::False;
  const std::vector<LatchStep> steps = {
      {false, F, F},  // released stays released
      {true, T, T},   // press: acts once
      {true, T, T},   // held (auto-repeat): nothing
      {true, T, T},
      {false, T, F},  // release: latch opens, state kept
      {true, F, T},   // the next press acts again
      {false, F, F},
      {false, F, F},
      {true, T, T},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    mKeyboard::KeyState[key] = steps[i].down ? T : F;
    mKeyboard::ProcessKeys();
    EXPECT_EQ(state(), steps[i].state) << "key " << key << ", pass " << i;
    EXPECT_EQ(latch(), steps[i].latch) << "key " << key << ", pass " << i;
  }
}

TEST_F(InputKeys, BlendAndLightingToggleOncePerPress) {
  RunLatchTable(kB, [] { return mKeyboard::BlendOn; }, [] { return mKeyboard::BlendKeyLatch; });
  RunLatchTable(kL, [] { return OGLUtils::LightingOn; }, [] { return OGLUtils::LightKeyLatch; });
  // Neither touched the other.
  EXPECT_EQ(OGLUtils::TextureFilter, 0);
}

TEST_F(InputKeys, FilterCyclesOncePerPress) {
  struct Step {
    bool down;
    int filter;
    base::Bool16 latch;
  };
  const std::vector<Step> steps = {
      {true, 1, base::True},  {true, 1, base::True},   {false, 1, base::False},
      {true, 2, base::True},  {false, 2, base::False}, {true, 0, base::True},
      {false, 0, base::False}, {true, 1, base::True},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Key(kF, steps[i].down);
    mKeyboard::ProcessKeys();
    EXPECT_EQ(OGLUtils::TextureFilter, steps[i].filter) << "pass " << i;
    EXPECT_EQ(OGLUtils::FilterKeyLatch, steps[i].latch) << "pass " << i;
  }
}

TEST_F(InputKeys, TogglesNeedNoPlayer) {
  // Only the arrows reach the walker list.
  mGameSetup::Dudes.clear();
  Key(kB, true);
  Key(kF, true);
  mKeyboard::ProcessKeys();
  EXPECT_EQ(mKeyboard::BlendOn, base::True);
  EXPECT_EQ(OGLUtils::TextureFilter, 1);
  Key(kUp, true);
  EXPECT_THROW(mKeyboard::ProcessKeys(), base::RuntimeError);
}

}  // namespace
