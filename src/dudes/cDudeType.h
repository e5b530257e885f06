// The constants shared by every walker of one kind.
#pragma once

class cDudeType {
 public:
  float Height = 0;         // eye height above the walker's Y
  float ForwardAccel = 0;   // thrust per pass while moving forward
  float BackwardAccel = 0;  // thrust per pass while moving backward
  float StrafeAccel = 0;    // thrust per pass for each strafe flag
  float MaxXZAngle = 0;     // largest pitch (looking down), degrees
  float MinXZAngle = 0;     // smallest pitch (looking up), degrees
};
