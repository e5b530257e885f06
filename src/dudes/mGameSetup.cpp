#include "dudes/mGameSetup.h"

#include "world/first_view.h"
#include "world/start.h"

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
  t.Height = FirstView::kEyeHeight;
  t.MaxXZAngle = 18.0f;
  t.MinXZAngle = -18.0f;
}

void SetupPlayer() {
  Dudes.assign(1, cDude{});
  cDude& d = Dudes[0];
  d.Name = "Player";
  d.DudeType = 0;
  d.maBearing(FirstView::kFacingDegrees);
  d.XZBearing = FirstView::kPitchDegrees;
  d.X = FirstView::kStartX;
  d.Y = FirstView::kStartY;
  d.Z = FirstView::kStartZ;
  // A world that sets its own start (one made from a large model).
  const world_start::Start& start = world_start::Loaded;
  if (start.present) {
    d.maBearing(start.facing);
    d.X = start.x;
    d.Z = start.z;
  }
  // At rest: the flags, maMod and maArg keep their constructed values.
}

}  // namespace mGameSetup
