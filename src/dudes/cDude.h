// One walker: position, velocity as speed and direction, facing and pitch.
#pragma once

#include <cstdint>
#include <string>

#include "base/values.h"
#include "dudes/mMath.h"

class cDude {
 public:
  std::string Name;
  std::int16_t DudeType = 0;  // index into mGameSetup::DudeTypes
  // One-shot movement commands, consumed by the next update pass.
  base::Bool16 StrafingRight = base::False;
  base::Bool16 StrafingLeft = base::False;
  base::Bool16 MovingForward = base::False;
  base::Bool16 MovingBackward = base::False;
  double X = 0;
  double Y = 0;  // feet height; never changes after set-up
  double Z = 0;
  float maMod = 0;      // speed, world units per pass
  float XZBearing = 0;  // pitch, degrees; positive looks down

  // Direction of motion and facing, degrees, wrapped into 0..360 on write.
  float maArg() const { return maArg_; }
  void maArg(float fDirection) { maArg_ = mMath::WrapAngle(fDirection); }
  float maBearing() const { return maBearing_; }
  void maBearing(float fDirection) { maBearing_ = mMath::WrapAngle(fDirection); }

 private:
  float maArg_ = 0;
  float maBearing_ = 0;
};
