#include "render/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "world/textures.h"

namespace OGLUtils {

std::array<float, 4> LampAmbient{};
std::array<float, 4> LampDiffuse{};
std::array<float, 4> LampPosition{};

void InitLightValues() {
  LampAmbient = {0.5f, 0.5f, 0.5f, 1.0f};
  LampDiffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  // w = 1: a positional light; given under the identity, so it rides with
  // the eye, 2 units behind it.
  LampPosition = {0.0f, 0.0f, 2.0f, 1.0f};
}

void SetProjection(std::int32_t width, std::int32_t height) {
  // A window squeezed to no height still needs a finite aspect ratio.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

base::Bool16 SetupGLState() {
  if (!base::IsTrue(CreateTextures())) return base::False;
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLightfv(GL_LIGHT1, GL_AMBIENT, LampAmbient.data());
  glLightfv(GL_LIGHT1, GL_DIFFUSE, LampDiffuse.data());
  glLightfv(GL_LIGHT1, GL_POSITION, LampPosition.data());
  glEnable(GL_LIGHT1);
  // Lighting and blending stay off: the L and B keys own them.
  glEnable(GL_COLOR_MATERIAL);
  return base::True;
}

}  // namespace OGLUtils
