// The screen as the SDL host measures it: its size in twips, and the
// window system's units in pixels and back.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include "host/sdl/twips.h"

namespace host::sdl {

float SdlHost::ScreenWidth() {
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  return static_cast<float>(InPixels(b.w)) * kTwipsPerPixel;
}

float SdlHost::ScreenHeight() {
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  return static_cast<float>(InPixels(b.h)) * kTwipsPerPixel;
}

int SdlHost::InPixels(int units) const {
  const double scale = windowSystem_->PixelsPerUnit();
  return scale == 1.0 ? units : static_cast<int>(units * scale + 0.5);
}

int SdlHost::InUnits(std::uint32_t pixels) const {
  const double scale = windowSystem_->PixelsPerUnit();
  return scale == 1.0 ? static_cast<int>(pixels) : static_cast<int>(pixels / scale + 0.5);
}

float SdlHost::TwipsPerPixelX() { return kTwipsPerPixel; }
float SdlHost::TwipsPerPixelY() { return kTwipsPerPixel; }

}  // namespace host::sdl
