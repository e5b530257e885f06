// Texture objects live in ES under the same names; the layer keeps what it
// needs to tell, as GL 1.1 does, whether the bound one can be sampled, and
// the texture generation modes.
#include "context.h"
#include "es.h"

namespace gl11 {

// Answers from the layer's own record of the bound texture, which glBindTexture, glTexParameteri
// and glTexImage2D keep up to date. It checks which levels were given, not whether their sizes fit
// together.
bool TextureComplete() {
  const State& s = S();
  const auto it = s.textures.find(s.boundTexture);
  // Width stays 0 until level 0 is given, so a name that is merely bound counts as incomplete.
  if (it == s.textures.end() || it->second.width == 0) return false;
  const TextureInfo& t = it->second;
  const bool mipmapped = t.minFilter >= 0x2700 && t.minFilter <= 0x2703;
  if (!mipmapped) return true;
  int largest = t.width > t.height ? t.width : t.height;
  // Halves the longer side down to 1 and wants one bit per step: 8 by 2 gives 8, 4, 2, 1, so
  // levels 0 to 3 must be present.
  for (unsigned level = 0; largest > 0; ++level, largest >>= 1)
    if ((t.levels & (1u << level)) == 0) return false;
  return true;
}

}  // namespace gl11

using namespace gl11;

extern "C" {

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) { es::GenTextures(n, textures); }

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
  if (Compiling()) return Unsupported("glBindTexture inside a list");
  if (target != GL_TEXTURE_2D) return Unsupported("a texture target");
  // Comes before the binding changes, so that pending work does not meet the new texture.
  FlushPending();
  es::BindTexture(target, texture);
  S().boundTexture = texture;
  // Indexing creates an entry for a new name and leaves a known one as it was.
  S().textures[texture];
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
  if (Compiling()) return Unsupported("glTexParameteri inside a list");
  FlushPending();
  es::TexParameteri(target, pname, param);
  if (pname == GL_TEXTURE_MIN_FILTER) S().textures[S().boundTexture].minFilter = static_cast<GLenum>(param);
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels) {
  if (Compiling()) return Unsupported("glTexImage2D inside a list");
  // GL 1.1 names internal formats by their component count too; ES wants
  // the format itself.
  if (internalformat == 3) internalformat = GL_RGB;
  // The level limit keeps the shift into the levels mask below within 32 bits.
  if (internalformat != GL_RGB || format != GL_RGB || type != GL_UNSIGNED_BYTE || border != 0 ||
      level < 0 || level > 31)
    return Unsupported("a texture image other than RGB bytes without a border");
  FlushPending();
  es::TexImage2D(target, level, internalformat, width, height, 0, format, type, pixels);
  TextureInfo& t = S().textures[S().boundTexture];
  // Only level 0 sets the size; TextureComplete derives the rest of the chain from it.
  if (level == 0) {
    t.width = width;
    t.height = height;
  }
  t.levels |= 1u << level;
}

void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param) {
  if (Compiling()) return Unsupported("glTexGeni inside a list");
  const auto mode = static_cast<GLenum>(param);
  if ((coord != GL_S && coord != GL_T) || pname != GL_TEXTURE_GEN_MODE ||
      (mode != GL_OBJECT_LINEAR && mode != GL_SPHERE_MAP && mode != kEyeLinear))
    return Unsupported("a texture generation setting");
  FlushPending();
  // GL_S and GL_T are consecutive, so the check above leaves only index 0 or 1.
  S().texGen[coord - GL_S].mode = mode;
}

}  // extern "C"
