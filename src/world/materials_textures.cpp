#include "gl11.h"

#include "base/values.h"
#include "world/materials.h"
#include "world/texture_images.h"

namespace world_materials {

void CreateTextures() {
  TextureNames.clear();
  if (Loaded.pictures.empty()) return;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  for (const Picture& p : Loaded.pictures)
    if (largest > 0 && (p.width > largest || p.height > largest))
      base::Raise(base::ErrorKind::InvalidPicture,
                  "the picture is " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                      " pixels, larger than the largest texture this graphics driver takes (" +
                      std::to_string(largest) + " x " + std::to_string(largest) + ")",
                  p.path);
  TextureNames.assign(3 * Loaded.pictures.size(), 0);
  glGenTextures(static_cast<GLsizei>(TextureNames.size()), TextureNames.data());
  for (std::size_t i = 0; i < Loaded.pictures.size(); ++i) {
    const Picture& p = Loaded.pictures[i];
    OGLUtils::MakeTextureSlots(&TextureNames[3 * i], p.pixels, p.height, p.width);
  }
}

}  // namespace world_materials
