/*
 * Turns the key table into movement flags and three toggles, once per call. Blending and lighting
 * change GL state at once, so a context must be current; the filter is only a number that
 * RenderFrame reads when it binds textures.
 */
#include "input/mKeyboard.h"

#include "gl11.h"

#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"

namespace mKeyboard {

std::array<base::Bool16, 256> KeyState{};
base::Bool16 BlendOn = base::False;
base::Bool16 BlendKeyLatch = base::False;

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kKeyB = 66, kKeyF = 70, kKeyL = 76;

bool Down(int code) { return base::IsTrue(KeyState[code]); }

// Called only while an arrow key is down, so otherwise the player list is not touched.
cDude& Player() { return base::At(mGameSetup::Dudes, mDudes::PlayerDude); }

}  // namespace

void ProcessKeys() {
  // Flags are only ever set here; the update clears each one it applies.
  if (Down(kRight)) Player().StrafingRight = base::True;
  if (Down(kLeft)) Player().StrafingLeft = base::True;
  if (Down(kUp)) Player().MovingForward = base::True;
  if (Down(kDown)) Player().MovingBackward = base::True;

  // Each toggle acts once per press: its latch holds until the key is seen up.
  if (Down(kKeyB) && !base::IsTrue(BlendKeyLatch)) {
    BlendOn = base::Not(BlendOn);
    if (base::IsTrue(BlendOn)) {
      glEnable(GL_BLEND);
      // Depth testing goes off with blending, or a near surface drawn first would hide those that
      // should show through it.
      glDisable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
    }
    BlendKeyLatch = base::True;
  }
  // With B held for three passes, the first flips and latches, the next two do nothing, and
  // release rearms it.
  if (!Down(kKeyB)) BlendKeyLatch = base::False;

  if (Down(kKeyL) && !base::IsTrue(OGLUtils::LightKeyLatch)) {
    OGLUtils::LightKeyLatch = base::True;
    OGLUtils::LightingOn = base::Not(OGLUtils::LightingOn);
    if (base::IsTrue(OGLUtils::LightingOn))
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
  }
  if (!Down(kKeyL)) OGLUtils::LightKeyLatch = base::False;

  if (Down(kKeyF) && !base::IsTrue(OGLUtils::FilterKeyLatch)) {
    OGLUtils::FilterKeyLatch = base::True;
    OGLUtils::TextureFilter = base::Int32(static_cast<long long>(OGLUtils::TextureFilter) + 1);
    // Cycles 0, 1, 2, 0. RenderFrame indexes TextureNames with this value and with it plus 3, so
    // the range matters there.
    if (OGLUtils::TextureFilter > 2) OGLUtils::TextureFilter = 0;
  }
  if (!Down(kKeyF)) OGLUtils::FilterKeyLatch = base::False;
}

}  // namespace mKeyboard

namespace OGLUtils {

base::Bool16 LightingOn = base::False;
base::Bool16 LightKeyLatch = base::False;
std::int32_t TextureFilter = 0;
base::Bool16 FilterKeyLatch = base::False;

}  // namespace OGLUtils
