// The pointer's offsets from the window's zero point, and the caption
// read-out of the player's facing and pitch.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

namespace mCursor {

extern std::int16_t MouseOffsetX;  // right positive, pixels
extern std::int16_t MouseOffsetY;  // up positive, pixels

// The body of frmMain's mouse-move handler: sets the caption of `form`
// from the player's facing and pitch, then the offsets of (X, Y), client
// pixels, from half the window's outer size.
void TrackPointer(host::FormId form, float X, float Y);

// "Quorvale - <facing>, <pitch>", each rounded half to even to two
// decimals, in the shortest form, with the user's decimal separator.
std::string CaptionText(float maBearing, float XZBearing);

}  // namespace mCursor
