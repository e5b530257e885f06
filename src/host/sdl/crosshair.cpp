#include "host/sdl/crosshair.h"

#include <SDL2/SDL.h>

namespace host::sdl {

CrosshairMask MakeCrosshairMask() {
  CrosshairMask m{};
  constexpr int c = 15;  // the centre pixel
  // Two lines through the centre, leaving a 5 x 5 hole around it.
  for (int i = 0; i < kCrosshairSize; ++i) {
    if (i >= c - 2 && i <= c + 2) continue;
    m[i][c] = true;
    m[c][i] = true;
  }
  // A ring of radius 12 by the midpoint method, one octant mirrored eight
  // ways.
  int x = 0, y = 12, d = 1 - 12;
  while (x <= y) {
    const int px[] = {x, y, -x, -y, x, y, -x, -y};
    const int py[] = {y, x, y, x, -y, -x, -y, -x};
    for (int k = 0; k < 8; ++k) m[c + py[k]][c + px[k]] = true;
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
  return m;
}

SDL_Cursor* CreateCrosshairCursor() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCrosshairSize, kCrosshairSize, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return nullptr;
  const CrosshairMask mask = MakeCrosshairMask();
  const Uint32 red = SDL_MapRGBA(s->format, kCrosshairRed, kCrosshairGreen, kCrosshairBlue, 255);
  const Uint32 clear = SDL_MapRGBA(s->format, 0, 0, 0, 0);
  for (int y = 0; y < kCrosshairSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kCrosshairSize; ++x) row[x] = mask[y][x] ? red : clear;
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(s, kCrosshairHotX, kCrosshairHotY);
  SDL_FreeSurface(s);
  return cursor;
}

}  // namespace host::sdl
