// A large world for the drawing and loading figures: 32767 small
// triangles spread over what the player sees from the start position.
#pragma once

#include <string>

namespace bench {

inline constexpr int kLargeWorldTriangles = 32767;

// Writes the world file (CR LF lines, about 5 MB) to `path`. The same bytes
// on every run.
void WriteLargeWorld(const std::string& path);

// Writes the flat grid world of 32767 triangles that quorvale-datagen's
// grid-world makes to `path`.
void WriteGridWorld(const std::string& path);

// Writes the looks of the large world into the data folder `data`: the
// most pixels a world takes (4 pictures of 256 x 256, 256 Ki pixels) and
// 48 runs over its triangles, a third each pictures, colours and corner
// colours.
void WriteLargeWorldLooks(const std::string& data);

}  // namespace bench
