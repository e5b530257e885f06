// Switching the display to a fullscreen mode and back, and the cursor
// counter restore.
#pragma once

#include <cstdint>

#include "base/values.h"
#include "host/host.h"

namespace OGLUtils {

extern std::int32_t SavedDisplayWidth;
extern std::int32_t SavedDisplayHeight;
extern std::int32_t SavedDisplayBits;
extern std::int32_t SavedDisplayFrequency;

void SaveDisplayMode();
// frequency -1 means any rate.
host::DevMode FindDisplayMode(std::int16_t width, std::int16_t height,
                              std::int16_t bits, std::int32_t frequency);
void EnterFullscreenMode(std::int16_t width, std::int16_t height,
                         std::int16_t bits, base::Bool16& fullScreen,
                         std::int32_t& frequency);
void RestoreDisplayMode();
void RestoreCursorCount();

}  // namespace OGLUtils
