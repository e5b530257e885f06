// The main window's pointer: a red crosshair in a ring.
#pragma once

#include <array>
#include <cstdint>

struct SDL_Cursor;

namespace host::sdl {

inline constexpr int kCrosshairSize = 31;
inline constexpr int kCrosshairHotX = 16;
inline constexpr int kCrosshairHotY = 16;
inline constexpr std::uint8_t kCrosshairRed = 255, kCrosshairGreen = 36,
                              kCrosshairBlue = 36;

// [row][column], true where a pixel is drawn; everything else is
// transparent. Row and column 0 are at the top left.
using CrosshairMask = std::array<std::array<bool, kCrosshairSize>, kCrosshairSize>;

CrosshairMask MakeCrosshairMask();

// The colour cursor drawn from the mask, or null where the video driver
// has no cursors. The caller frees it with SDL_FreeCursor.
SDL_Cursor* CreateCrosshairCursor();

}  // namespace host::sdl
