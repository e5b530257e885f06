#include "host/common/crosshair_mask.h"

namespace host::common {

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

}  // namespace host::common
