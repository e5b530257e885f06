// What the player sees when a world opens: where it stands, how it looks
// and where the title stands. The game sets its player and projection from
// these, and the importer places models so that this view shows them.
#pragma once

#include "host/host.h"

namespace FirstView {

// The player's feet; it walks on y = 0 and its eye is this far above.
inline constexpr double kStartX = 3.5, kStartY = 0.0, kStartZ = 6.3;
inline constexpr float kEyeHeight = 0.6f;

// The bearing, in degrees: the player faces 25 degrees to the left of -z.
inline constexpr float kFacingDegrees = 25.0f;
// The look up or down, in degrees as the camera turns about x: -5.5 is
// 5.5 degrees above level.
inline constexpr float kPitchDegrees = -5.5f;

// The projection: the vertical field of view, in degrees, and the depths
// of the near and far clipping planes.
inline constexpr double kFieldOfViewDegrees = 45.0;
inline constexpr double kNearPlane = 0.1, kFarPlane = 100.0;

// The window's client area when it opens, in pixels.
inline constexpr int kWindowWidth = host::kFormClientWidth, kWindowHeight = host::kFormClientHeight;

// The title's text.
inline constexpr const char* kTitleText = "Quorvale";

// The title's origin: the centre of its base line, in world units; its
// letters face +z and are extruded 0.2 towards -z.
inline constexpr float kTitleX = 1.7f, kTitleY = 1.2f, kTitleZ = 1.3f;

// A box that holds the title's letters for the faces a desktop gives for
// its font (one unit to the em: "Quorvale" is 5.0 wide in DejaVu Sans
// Bold, the capital's tail reaches 0.15 below the base line and the
// tallest letter 0.76 above it). A test pins the drawn letters inside it.
inline constexpr double kTitleMinX = kTitleX - 2.75, kTitleMaxX = kTitleX + 2.75;
inline constexpr double kTitleMinY = kTitleY - 0.2, kTitleMaxY = kTitleY + 0.8;
inline constexpr double kTitleMinZ = kTitleZ - 0.2, kTitleMaxZ = kTitleZ;

}  // namespace FirstView
