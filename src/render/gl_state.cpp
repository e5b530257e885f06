#include "render/gl_state.h"

#include "gl11.h"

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
