#include "dudes/mGameSetup.h"

namespace mGameSetup {

std::vector<cDudeType> DudeTypes;
std::vector<cDude> Dudes;

void SetupGame() {
  SetupDudeTypes();
  SetupPlayer();
}

void SetupDudeTypes() {
  // Resizing discards whatever an earlier set-up left.
  DudeTypes.assign(1, cDudeType{});
  cDudeType& t = DudeTypes[0];
  t.ForwardAccel = 0.07f;
  t.BackwardAccel = 0.03f;
  t.StrafeAccel = 0.04f;
  t.Height = 0.6f;
  t.MaxXZAngle = 18.0f;
  t.MinXZAngle = -18.0f;
}

void SetupPlayer() {
  Dudes.assign(1, cDude{});
  cDude& d = Dudes[0];
  d.Name = "Player";
  d.DudeType = 0;
  d.maBearing(25.0f);
  d.XZBearing = -5.5f;
  d.X = 3.5;
  d.Y = 0.0;
  d.Z = 6.3;
  // At rest: the flags, maMod and maArg keep their constructed values.
}

}  // namespace mGameSetup
