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

// Reads "data/world.txt" into WorldTriangles and TriangleCount. Every
// failure is a run-time error naming the file, the line and what was wrong.
void LoadWorld();

// Reads lines until one is neither a comment ("/" in column 1) nor blank
// (empty or spaces only) and hands it back as read.
void ReadDataLine(host::TextInput& file, std::string& line);

// Splits at `delimiter` after trimming spaces at both ends of the text and
// of every remainder; no empty tokens for the delimiter " ".
std::vector<std::string> SplitTokens(const std::string& text, char delimiter);

}  // namespace OGLUtils
