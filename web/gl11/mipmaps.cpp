// gluBuild2DMipmaps: the levels of mipmap_images.cpp, sent to ES.
#include "context.h"
#include "es.h"
#include "mipmaps.h"

using namespace gl11;

extern "C" {

GLint GLAPIENTRY gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width,
                                   GLsizei height, GLenum format, GLenum type, const void* data) {
  constexpr GLint kInvalidEnum = 100900, kInvalidValue = 100901;
  if (width < 1 || height < 1) return kInvalidValue;
  if (target != GL_TEXTURE_2D || format != GL_RGB || type != GL_UNSIGNED_BYTE ||
      (internalFormat != 3 && internalFormat != GL_RGB))
    return kInvalidEnum;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // The game's pictures come with GL's unpack alignment of 4 and the layer
  // never changes it; the levels go up without padding.
  const auto levels =
      MipmapLevels(Unpack(width, height, 3, static_cast<const std::uint8_t*>(data), 4), largest);
  es::PixelStorei(es::UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(target, static_cast<GLint>(i), internalFormat, levels[i].width, levels[i].height,
                 0, format, type, levels[i].pixels.data());
  es::PixelStorei(es::UNPACK_ALIGNMENT, 4);
  return 0;
}

}  // extern "C"
