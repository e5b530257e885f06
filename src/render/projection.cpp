#include "gl11.h"

#include "render/gl_state.h"
#include "world/first_view.h"

namespace OGLUtils {

void SetProjection(std::int32_t width, std::int32_t height) {
  // A window squeezed to no height still needs a finite aspect ratio.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(FirstView::kFieldOfViewDegrees,
                 static_cast<double>(width) / static_cast<double>(height), FirstView::kNearPlane,
                 FirstView::kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace OGLUtils
