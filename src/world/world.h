// The world: a flat list of textured triangles read once from
// "data/world.txt".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {
class TextInput;
}

namespace OGLUtils {

struct WorldVertex {
  float x = 0, y = 0, z = 0;  // position, y up
  float u = 0, v = 0;         // texture coordinates
};

struct WorldTriangle {
  std::array<WorldVertex, 3> Corners;
};

// The world file, relative to the working folder.
inline constexpr const char* kWorldPath = "data/world.txt";

extern std::vector<WorldTriangle> WorldTriangles;
extern std::int16_t TriangleCount;

// The most of a world file read. A world of 32767 triangles written plainly
// takes some 6 MB; this leaves room for comments a hundred times over and
// is still read in about a second, where a file of any size would keep the
// program reading for as long as it lasts.
inline constexpr std::uint64_t kLargestWorldFile = 1ull << 30;

// When the first data line is no NUMPOLLIES header, the world is empty by
// the rules; this says why the line was not taken for one. Empty when the
// file had a header.
extern std::string NoHeaderReason;

// Reads "data/world.txt" into WorldTriangles and TriangleCount (and
// NoHeaderReason). Every failure is a run-time error naming the file, the
// line and what was wrong; a reader that would need more than
// kLargestWorldFile bytes stops there with Out of memory.
void LoadWorld();

// Reads lines until one is neither a comment ("/" in column 1) nor blank
// (empty or spaces only) and hands it back as read.
void ReadDataLine(host::TextInput& file, std::string& line);

// Splits at `delimiter` after trimming spaces at both ends of the text and
// of every remainder; no empty tokens for the delimiter " ".
std::vector<std::string> SplitTokens(const std::string& text, char delimiter);

}  // namespace OGLUtils
