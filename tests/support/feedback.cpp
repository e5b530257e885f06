/*
 * Runs a drawing callback in GL feedback mode and counts the polygon records that come back in
 * place of pixels.
 */
#include "support/feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

int PolygonsDrawn(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 22);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-20, 20, -20, 20, -20, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  int polygons = 0;
  for (GLint i = 0; i < used;) {
    EXPECT_EQ(static_cast<GLint>(buffer[i]), GL_POLYGON_TOKEN);
    const int n = static_cast<int>(buffer[i + 1]);
    ++polygons;
    // A GL_2D polygon record is the token, a vertex count and then x and y per vertex, so a
    // triangle advances i by 8.
    i += 2 + 2 * n;
  }
  return polygons;
}

}  // namespace testing_support
