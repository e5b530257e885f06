// The title as drawn lies inside the box the importer keeps models clear
// of: every corner of the letters of "Quorvale", built from the face the
// desktop gives for the title's font, read back through feedback mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gl11.h"
#include "host/font/outline_font.h"
#include "render/mFont.h"
#include "support/gl_context.h"
#include "world/first_view.h"

namespace {

TEST(FirstViewTitle, TheDrawnLettersLieInsideTheTitleBox) {
  testing_support::OffscreenGL gl;
  mFont::FontListBase = glGenLists(256);
  ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                         host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
            1);
  // An orthographic view of ±20 on every axis over the whole window, so a
  // window coordinate gives back the world's.
  const double w = gl.Width(), h = gl.Height();
  glViewport(0, 0, gl.Width(), gl.Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-20, 20, -20, 20, -20, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(FirstView::kTitleX, FirstView::kTitleY, FirstView::kTitleZ);
  std::vector<GLfloat> buffer(1 << 22);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  mFont::DrawCenteredText("Quorvale");
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_GT(used, 0);

  double min[3] = {1e9, 1e9, 1e9}, max[3] = {-1e9, -1e9, -1e9};
  int corners = 0;
  for (GLint i = 0; i < used;) {
    ASSERT_EQ(static_cast<GLint>(buffer[i]), GL_POLYGON_TOKEN);
    const int n = static_cast<int>(buffer[i + 1]);
    for (int c = 0; c < n; ++c) {
      const GLfloat* v = &buffer[i + 2 + 3 * c];
      const double p[3] = {v[0] / w * 40 - 20, v[1] / h * 40 - 20, -(2 * v[2] - 1) * 20};
      for (int a = 0; a < 3; ++a) {
        min[a] = std::min(min[a], p[a]);
        max[a] = std::max(max[a], p[a]);
      }
      ++corners;
    }
    i += 2 + 3 * n;
  }
  ASSERT_GT(corners, 100);
  const double slack = 1e-3;  // a window coordinate's rounding
  EXPECT_GE(min[0], FirstView::kTitleMinX - slack);
  EXPECT_LE(max[0], FirstView::kTitleMaxX + slack);
  EXPECT_GE(min[1], FirstView::kTitleMinY - slack);
  EXPECT_LE(max[1], FirstView::kTitleMaxY + slack);
  EXPECT_GE(min[2], FirstView::kTitleMinZ - slack);
  EXPECT_LE(max[2], FirstView::kTitleMaxZ + slack);
  // And the box is not far larger than the letters: the importer's rule
  // would otherwise keep models clear of empty space.
  EXPECT_GT(max[0] - min[0], 0.8 * (FirstView::kTitleMaxX - FirstView::kTitleMinX));
  EXPECT_GT(max[1] - min[1], 0.8 * (FirstView::kTitleMaxY - FirstView::kTitleMinY));
  glDeleteLists(mFont::FontListBase, 256);
}

}  // namespace
