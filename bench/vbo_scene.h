// The drawing floors: the very triangles one frame sends (the world's and
// the title's glyph solids), from the same eye, with the same textures and
// state as the game's frame. Either all kept in one vertex buffer object
// and drawn with two glDrawArrays calls, or the world sent in immediate
// mode by a bare loop, one glBegin/glEnd pair per triangle, as a frame
// must send it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct VboVertex {
  float n[3];
  float t[2];
  float p[3];
};

class VboScene {
 public:
  // Uploads the current world and the glyph solids of `title` (in text
  // space: glyph origins laid out along +x by their advances). The game's
  // context must be current.
  explicit VboScene(const std::string& title);
  ~VboScene();
  VboScene(const VboScene&) = delete;
  VboScene& operator=(const VboScene&) = delete;

  // One frame into the back buffer, as the game's frame would draw it.
  void Draw() const;
  // The same frame with the world's triangles sent one by one in immediate
  // mode from a plain copy of their corners, and the title's solids from one
  // display list, as the game keeps them.
  void DrawImmediate() const;

  std::size_t WorldVertices() const { return worldVertices_; }
  std::size_t TitleVertices() const { return titleVertices_; }

 private:
  void Camera() const;
  void Title() const;

  std::uint32_t buffer_ = 0;
  std::uint32_t titleList_ = 0;
  std::vector<float> corners_;  // u, v, x, y, z per corner
  std::size_t worldVertices_ = 0, titleVertices_ = 0;
  double titleWidth_ = 0;
};

}  // namespace bench
