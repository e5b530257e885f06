#include "dudes/mDudes.h"

#include <cmath>

#include "base/values.h"
#include "dudes/mGameSetup.h"
#include "dudes/mMath.h"
#include "input/mCursor.h"

namespace mDudes {

std::int16_t CurrentDude = 0;
std::int16_t PlayerDude = 0;

namespace {

constexpr float kStrafeAngle = 90.0f;
constexpr float kBackwardAngle = 180.0f;
constexpr double kFriction = 0.7;
// The motion step's own conversion; deliberately not DegToRad, whose result
// is narrowed to single precision.
constexpr double kMotionDegToRad = 0.0174532925;
constexpr double kDeadZone = 10.0;      // pixels from the zero point
constexpr double kMouseDivisor = 150.0;  // pixels per degree of turn

cDude& Current() { return base::At(mGameSetup::Dudes, CurrentDude); }
cDudeType& TypeOf(const cDude& d) { return base::At(mGameSetup::DudeTypes, d.DudeType); }

float Offset(float bearing, float by) {
  return base::Sng(static_cast<double>(bearing) + by);
}

}  // namespace

void UpdateDudes() {
  const std::int16_t n = base::UBound16(mGameSetup::Dudes);
  // A 16-bit index: stepping past 32767 overflows, as the loop counter would.
  for (CurrentDude = 0; CurrentDude <= n;
       CurrentDude = base::Int16(static_cast<long long>(CurrentDude) + 1)) {
    ApplyMovementFlags();
    ApplyFriction();
    MoveDude();
    ApplyMouseLook();
  }
}

void ApplyMovementFlags() {
  cDude& d = Current();
  const cDudeType& t = TypeOf(d);
  // Each flag is honoured once; the key commands set it again while held.
  if (base::IsTrue(d.StrafingRight)) {
    AddThrust(t.StrafeAccel, Offset(d.maBearing(), -kStrafeAngle));
    d.StrafingRight = base::False;
  }
  if (base::IsTrue(d.StrafingLeft)) {
    AddThrust(t.StrafeAccel, Offset(d.maBearing(), kStrafeAngle));
    d.StrafingLeft = base::False;
  }
  if (base::IsTrue(d.MovingForward)) {
    AddThrust(t.ForwardAccel, d.maBearing());
    d.MovingForward = base::False;
  }
  if (base::IsTrue(d.MovingBackward)) {
    AddThrust(t.BackwardAccel, Offset(d.maBearing(), kBackwardAngle));
    d.MovingBackward = base::False;
  }
}

void ApplyFriction() {
  cDude& d = Current();
  d.maMod = base::Sng(static_cast<double>(d.maMod) * kFriction);
}

void MoveDude() {
  cDude& d = Current();
  d.X = d.X - static_cast<double>(d.maMod) * std::sin(static_cast<double>(d.maArg()) * kMotionDegToRad);
  d.Z = d.Z - static_cast<double>(d.maMod) * std::cos(static_cast<double>(d.maArg()) * kMotionDegToRad);
}

void ApplyMouseLook() {
  cDude& d = Current();
  const cDudeType& t = TypeOf(d);
  const double ox = mCursor::MouseOffsetX;
  const double oy = mCursor::MouseOffsetY;
  if (!(std::sqrt(ox * ox + oy * oy) > kDeadZone)) return;
  d.XZBearing = base::Sng(static_cast<double>(d.XZBearing) - oy / kMouseDivisor);
  d.maBearing(base::Sng(static_cast<double>(d.maBearing()) - ox / kMouseDivisor));
  // Upper limit first, then the lower one; both strict.
  if (d.XZBearing > t.MaxXZAngle) d.XZBearing = t.MaxXZAngle;
  if (d.XZBearing < t.MinXZAngle) d.XZBearing = t.MinXZAngle;
}

void AddThrust(float accel, float angle) {
  cDude& d = Current();
  float m = d.maMod;
  float a = d.maArg();
  mMath::AddPolar(m, a, accel, angle);
  d.maMod = m;
  d.maArg(a);
}

}  // namespace mDudes
