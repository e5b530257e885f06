// Angles in degrees and velocities held as polar pairs (size, direction).
// A polar vector (m, a) has components x = m sin a, z = m cos a.
// Arguments and results are single precision; intermediates are double.
#pragma once

namespace mMath {

float WrapAngle(float a);  // into 0..360, both ends included
float DegToRad(float d);
float RadToDeg(float r);
float PolarX(float m, float a);
float PolarZ(float m, float a);
float Magnitude(double x, double z);
float BearingFromComponents(float x, float z);
float PolarBearing(double x, double z);
// (m, a) += (m2, a2), both sums formed from the values on entry.
void AddPolar(float& m, float& a, float m2, float a2);

}  // namespace mMath
