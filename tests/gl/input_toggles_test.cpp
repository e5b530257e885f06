// Keys B and L switch GL state on the current context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "input/mKeyboard.h"
#include "support/gl_context.h"

namespace {

constexpr int kB = 66, kL = 76;

void Press(int key) {
  mKeyboard::KeyState[key] = base::True;
  mKeyboard::ProcessKeys();
  mKeyboard::KeyState[key] = base::False;
  mKeyboard::ProcessKeys();
}

TEST(InputToggles, BlendSwapsBlendingForDepthTesting) {
  testing_support::OffscreenGL gl;
  glEnable(GL_DEPTH_TEST);  // as a fresh window's GL state has it
  glDisable(GL_BLEND);

  mKeyboard::KeyState[kB] = base::True;
  mKeyboard::ProcessKeys();
  EXPECT_EQ(mKeyboard::BlendOn, base::True);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

  // Held: no further GL call, as a state changed behind its back shows.
  glDisable(GL_BLEND);
  mKeyboard::ProcessKeys();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glEnable(GL_BLEND);
  mKeyboard::KeyState[kB] = base::False;
  mKeyboard::ProcessKeys();

  Press(kB);
  EXPECT_EQ(mKeyboard::BlendOn, base::False);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(InputToggles, LightingFollowsItsFlag) {
  testing_support::OffscreenGL gl;
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  Press(kL);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));  // L leaves blending alone
  Press(kL);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST(InputToggles, AFlagLeftOnActsOnANewContextByTurningOff) {
  // After a window is rebuilt the flag keeps its value while the new context
  // starts with lighting off: the next press switches off (no change), the
  // one after switches on.
  {
    testing_support::OffscreenGL first;
    Press(kL);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  }
  testing_support::OffscreenGL second;
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  Press(kL);
  EXPECT_EQ(OGLUtils::LightingOn, base::False);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  Press(kL);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

}  // namespace
