// The layer's mipmap levels against GLU's own, read back from desktop GL.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mipmaps.h"
#include "support/gl_context.h"

namespace {

// Rows padded to 4 bytes, every texel different.
std::vector<std::uint8_t> Picture(int w, int h) {
  const int stride = (3 * w + 3) / 4 * 4;
  std::vector<std::uint8_t> p(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        p[static_cast<std::size_t>(y) * stride + 3 * x + k] =
            static_cast<std::uint8_t>((x * 37 + y * 91 + k * 53 + x * y) % 256);
  return p;
}

TEST(Gl11Mipmaps, LevelsAreGlusOwn) {
  testing_support::OffscreenGL gl(16, 16);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // Where GLU itself goes wrong the layer does not follow, and those
  // levels are not compared: GLU hands the levels it makes to GL packed
  // but under the unpack alignment of 4, so a level of several rows that
  // are not whole 4-byte words (RGB 1 or 2 texels wide) comes out
  // sheared; and it rescales a picture one texel high to black (not
  // among the cases).
  struct Case {
    int width, height;
    int tolerance;  // a rescaled level 0 may round apart by this
  } cases[] = {{128, 128, 0}, {64, 16, 0}, {32, 1, 0}, {1, 8, 0}, {4, 8, 0},
               {75, 45, 1},   {3, 5, 1},   {2, 100, 1}, {200, 300, 1}};
  int compared = 0;
  for (const Case& c : cases) {
    const auto data = Picture(c.width, c.height);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, c.width, c.height, GL_RGB, GL_UNSIGNED_BYTE,
                                data.data()),
              0);
    const auto levels = gl11::MipmapLevels(gl11::Unpack(c.width, c.height, 3, data.data(), 4), largest);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (std::size_t level = 0; level < levels.size(); ++level) {
      const gl11::Image& mine = levels[level];
      GLint w = 0, h = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &w);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_HEIGHT, &h);
      ASSERT_EQ(w, mine.width) << c.width << "x" << c.height << " level " << level;
      ASSERT_EQ(h, mine.height) << c.width << "x" << c.height << " level " << level;
      if (mine.height > 1 && mine.width * 3 % 4 != 0) continue;
      std::vector<std::uint8_t> glu(mine.pixels.size());
      glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGB, GL_UNSIGNED_BYTE, glu.data());
      int worst = 0;
      for (std::size_t i = 0; i < glu.size(); ++i)
        worst = std::max(worst, std::abs(glu[i] - mine.pixels[i]));
      // Levels made by halving a rescaled one inherit its rounding.
      EXPECT_LE(worst, c.tolerance) << c.width << "x" << c.height << " level " << level;
      ++compared;
    }
    GLint beyond = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(levels.size()), GL_TEXTURE_WIDTH, &beyond);
    EXPECT_EQ(beyond, 0) << "GLU made more levels for " << c.width << "x" << c.height;
  }
  EXPECT_GE(compared, 40);
}

}  // namespace
