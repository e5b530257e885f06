// The light values, the projection and the fixed GL state of a context.
#pragma once

#include <array>
#include <cstdint>

#include "base/values.h"

namespace OGLUtils {

extern std::array<float, 4> LampAmbient;
extern std::array<float, 4> LampDiffuse;
extern std::array<float, 4> LampPosition;

void InitLightValues();
void SetProjection(std::int32_t width, std::int32_t height);
// Makes the textures, then sets the fixed state; false when the textures
// could not be made.
base::Bool16 SetupGLState();

}  // namespace OGLUtils
