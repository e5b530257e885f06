// The game's own drawing of the shipped world, step by step as a player
// would see it: the first view, then the B, L and F toggles and a walk.
// Compiled twice: once on the system's GL, once on the web build's layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gl11_testing {

inline constexpr int kWidth = 484, kHeight = 448;

constexpr int kKeyB = 66, kKeyF = 70, kKeyL = 76, kUp = 38, kRight = 39;

struct Step {
  std::string name;
  std::vector<int> presses;  // each pressed and let go, in turn
  int walkPasses;            // then passes with up and right held
};

inline const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"first_view", {}, 0},
      {"blend", {kKeyB}, 0},
      {"lit", {kKeyB, kKeyL}, 0},
      {"lit_linear", {kKeyF}, 0},
      {"lit_mipmap", {kKeyF}, 0},
      {"mipmap", {kKeyL}, 0},
      {"lit_blend_mipmap", {kKeyL, kKeyB}, 0},
      {"walked", {kKeyL, kKeyB, kKeyF}, 40},
  };
  return steps;
}


// Sets the game up in the current context (which reads back through
// `readBack`, RGB bottom row first) and writes every step's frame to
// `folder`/<name>.ppm. The working folder must hold data/.
void DrawScenes(const std::string& folder,
                const std::function<std::vector<std::uint8_t>()>& readBack);

// Small drawings of GL 1.1 beyond the game's shipped world: lighting that
// does not saturate, sphere maps on many normals, mipmaps of a picture
// whose sides are not powers of two, lists called through a base. Run
// after DrawScenes, in the same context.
inline const std::vector<std::string>& ProbeNames() {
  static const std::vector<std::string> names = {"probe_lit", "probe_mipmaps", "probe_nearest",
                                                 "probe_sphere_map", "probe_lists",
                                                 "probe_coloured_corners"};
  return names;
}
void DrawProbes(const std::string& folder,
                const std::function<std::vector<std::uint8_t>()>& readBack);

// A frame as a binary PPM, top row first.
void WritePpm(const std::string& path, const std::vector<std::uint8_t>& rgb);

}  // namespace gl11_testing
