// The world maker's check: the world and both pictures loaded as a start-up
// loads them, with no window and no display.
#pragma once

#include <ostream>

namespace app {

// Loads the world and decodes the world's and the title's pictures through
// the installed host, the way the game does, and writes one line for each
// to `out`, named as found on disk:
//   data/world.txt: 140 triangles
//   data/ODD.BMP: 128 x 128
// A world without a NUMPOLLIES header is empty by the rules; its line says
// why the first data line was not taken for one:
//   data/world.txt: 0 triangles (no NUMPOLLIES header: line 1 begins ...)
// and, for a world with looks of its own (world/materials.h),
//   data/materials.txt: 2 pictures, 5 runs
// and a line for each of its pictures.
// On the first error it writes the line the error box would make to `err`
// instead and stops. Returns the status to end with: 0, or 1 after an error.
int CheckWorld(std::ostream& out, std::ostream& err);

}  // namespace app
