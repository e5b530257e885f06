// Where a world puts the player when it opens, when it says so: a world
// made from a large model sets the player back far enough to see the model
// whole and clear of the title. It comes from "data/start.txt", which a
// world may leave out (docs/materials.md describes it); without it the
// player starts where every world's first view has it.
#pragma once

namespace world_start {

inline constexpr const char* kStartPath = "data/start.txt";

// The most a start lies from the world's origin, in world units, and the
// most of a turn its facing says, in degrees either way.
inline constexpr double kFarthest = 1e6;
inline constexpr double kMostFacing = 360;

struct Start {
  bool present = false;
  double x = 0, z = 0;  // the player's feet, on the ground
  float facing = 0;     // the bearing, in degrees to the left of -z
};

extern Start Loaded;

// Reads kStartPath when it is there: the whole file is checked before
// Loaded changes, and a fault is a run-time error naming the file and
// line. Without the file, Loaded is not present.
void LoadStart();

}  // namespace world_start
