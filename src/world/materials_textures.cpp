#include "gl11.h"

#include "base/values.h"
#include "world/materials.h"
#include "world/texture_images.h"

namespace world_materials {
namespace {

// Which slots of TextureNames hold their picture in the current context.
std::vector<bool> uploaded;
// One white texel: colours are drawn through it rather than with
// texturing off, so that they go through the same pipeline as the world
// (a software renderer then builds no new one for the first frame).
std::uint32_t white = 0;

}  // namespace

void CreateTextures() {
  TextureNames.clear();
  uploaded.clear();
  white = 0;
  if (!Loaded.present || Loaded.runs.empty()) return;
  glGenTextures(1, &white);
  const std::uint8_t texel[4] = {255, 255, 255, 0};
  glBindTexture(GL_TEXTURE_2D, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
  if (Loaded.pictures.empty()) return;
  for (const Picture& p : Loaded.pictures) OGLUtils::RefuseLargerThanDriver(p.width, p.height, p.path);
  TextureNames.assign(3 * Loaded.pictures.size(), 0);
  uploaded.assign(TextureNames.size(), false);
  glGenTextures(static_cast<GLsizei>(TextureNames.size()), TextureNames.data());
}

void BindWhite() { glBindTexture(GL_TEXTURE_2D, white); }

void BindSlot(int picture, int filter) {
  const std::size_t slot = 3 * static_cast<std::size_t>(picture) + static_cast<std::size_t>(filter);
  const std::uint32_t name = base::At(TextureNames, static_cast<long long>(slot));
  if (uploaded[slot]) {
    glBindTexture(GL_TEXTURE_2D, name);
    return;
  }
  // Each slot is filled the first time it is drawn with, so a start-up
  // pays for the filter in use only (and no mipmaps unless they are used).
  const Picture& p = Loaded.pictures[static_cast<std::size_t>(picture)];
  OGLUtils::PixelArray padded;
  OGLUtils::MakeTextureSlot(name, filter, OGLUtils::UploadData(p.pixels, p.height, p.width, padded),
                            p.height, p.width);
  uploaded[slot] = true;
}

}  // namespace world_materials
