// The key table and the commands taken from it once per pass.
#pragma once

#include <array>
#include <cstdint>

#include "base/values.h"

namespace mKeyboard {

// Entry n is true while the key with virtual-key code n is down.
extern std::array<base::Bool16, 256> KeyState;
extern base::Bool16 BlendOn;
extern base::Bool16 BlendKeyLatch;

// Movement flags on the player, and the B, L and F toggles.
void ProcessKeys();

}  // namespace mKeyboard

// The lighting and filter toggles live with the GL utilities.
namespace OGLUtils {

extern base::Bool16 LightingOn;
extern base::Bool16 LightKeyLatch;
extern std::int32_t TextureFilter;  // 0 nearest, 1 linear, 2 mipmapped
extern base::Bool16 FilterKeyLatch;

}  // namespace OGLUtils
