#include "input/mCursor.h"

#include "base/values.h"
#include "dudes/mGameSetup.h"
#include "input/caption_number.h"

namespace mCursor {

std::int16_t MouseOffsetX = 0;
std::int16_t MouseOffsetY = 0;

namespace {

// Outer size over units per pixel; a zero factor is a division by zero.
double OuterPixels(float outer, float twipsPerPixel) {
  if (twipsPerPixel == 0.0f) base::Raise(base::ErrorKind::DivisionByZero);
  return static_cast<double>(outer) / twipsPerPixel;
}

}  // namespace

void TrackPointer(host::FormId form, float X, float Y) {
  host::Host& h = host::Current();
  // Before set-up there is no player to read out (a pointer can cross the
  // window while it opens); the caption then keeps its design text.
  if (!mGameSetup::Dudes.empty()) {
    const cDude& player = mGameSetup::Dudes[0];
    const float facing = player.maBearing();
    const float pitch = player.XZBearing;
    h.SetCaption(form, CaptionText(facing, pitch));
  }
  // The zero point is half the outer size, frame and title bar included,
  // measured from the client area's corner: not the client centre.
  const double halfWidth = OuterPixels(h.Width(form), h.TwipsPerPixelX()) / 2.0;
  const double halfHeight = OuterPixels(h.Height(form), h.TwipsPerPixelY()) / 2.0;
  MouseOffsetX = base::CInt(static_cast<double>(X) - halfWidth);
  MouseOffsetY = base::CInt(halfHeight - static_cast<double>(Y));
}

std::string CaptionText(float maBearing, float XZBearing) {
  const char separator = UserDecimalSeparator();
  return std::string(host::ProductName()) + " - " + CaptionNumber(maBearing, separator) + ", " +
         CaptionNumber(XZBearing, separator);
}

}  // namespace mCursor
