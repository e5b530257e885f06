// The per-pass walker update: thrust, friction, motion, mouse look.
#pragma once

#include <cstdint>

namespace mDudes {

extern std::int16_t CurrentDude;  // the walker the stages work on
extern std::int16_t PlayerDude;   // the walker the keys steer; always 0

void UpdateDudes();
void ApplyMovementFlags();
void ApplyFriction();
void MoveDude();
void ApplyMouseLook();
void AddThrust(float accel, float angle);

}  // namespace mDudes
