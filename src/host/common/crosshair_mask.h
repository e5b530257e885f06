// The main window's pointer: a red crosshair in a ring, as a mask.
#pragma once

#include <array>
#include <cstdint>

namespace host::common {

inline constexpr int kCrosshairSize = 31;
inline constexpr int kCrosshairHotX = 16;
inline constexpr int kCrosshairHotY = 16;
inline constexpr std::uint8_t kCrosshairRed = 255, kCrosshairGreen = 36,
                              kCrosshairBlue = 36;

// [row][column], true where a pixel is drawn; everything else is
// transparent. Row and column 0 are at the top left.
using CrosshairMask = std::array<std::array<bool, kCrosshairSize>, kCrosshairSize>;

CrosshairMask MakeCrosshairMask();

}  // namespace host::common
