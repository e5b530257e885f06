/*
 * Paints the crosshair mask into a temporary 32-bit surface, opaque where the mask is set and
 * fully transparent elsewhere, and has SDL build a colour cursor from it.
 */
#include "host/sdl/crosshair.h"

#include <SDL2/SDL.h>

namespace host::sdl {

SDL_Cursor* CreateCrosshairCursor() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, common::kCrosshairSize, common::kCrosshairSize,
                                                  32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return nullptr;
  const common::CrosshairMask mask = common::MakeCrosshairMask();
  const Uint32 red = SDL_MapRGBA(s->format, common::kCrosshairRed, common::kCrosshairGreen,
                                 common::kCrosshairBlue, 255);
  const Uint32 clear = SDL_MapRGBA(s->format, 0, 0, 0, 0);
  for (int y = 0; y < common::kCrosshairSize; ++y) {
    // Rows lie pitch bytes apart, so the offset is added in bytes before the cast to pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < common::kCrosshairSize; ++x) row[x] = mask[y][x] ? red : clear;
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(s, common::kCrosshairHotX, common::kCrosshairHotY);
  // The cursor keeps no hold on the surface.
  SDL_FreeSurface(s);
  return cursor;
}

}  // namespace host::sdl
