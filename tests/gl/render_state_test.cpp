// The fixed state of a new context, the light, and the projection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "input/mKeyboard.h"
#include "render/gl_state.h"
#include "support/fake_host.h"
#include "support/gl_context.h"
#include "world/textures.h"

namespace {

// Runs the GL set-up functions on an offscreen context and reads the outcome back through GL
// queries, so the expectations rest on the state GL holds, not on the arguments passed. The set-up
// test fills the light arrays, then sets the projection, then calls SetupGLState, and each step
// relies on the ones before it. The projection test needs no light or texture: it spoils the
// matrices, calls SetProjection and compares the result with a matrix computed separately in
// Perspective.
testing_support::FakeHost::Picture Solid(std::uint32_t bgr) {
  testing_support::FakeHost::Picture p;
  p.width = 4;
  p.height = 4;
  p.pixels.assign(16, bgr);
  return p;
}

class RenderState : public ::testing::Test {
 protected:
  // The members are already constructed when this body runs, so the pictures are registered before
  // a test body can ask for the textures.
  RenderState() {
    host.fake.pictures["Data\\ODD.BMP"] = Solid(0x0000FF);
    host.fake.pictures["Data\\LIGHTS.BMP"] = Solid(0xFF0000);
  }
  // Declared before gl, so the fake host is constructed first and outlives the context.
  testing_support::ScopedFakeHost host;
  testing_support::OffscreenGL gl;
};

// Needs no fixture: the function fills plain arrays, and no GL call is made here.
TEST(RenderLight, InitLightValuesFillsAmbientDiffuseAndPosition) {
  OGLUtils::InitLightValues();
  EXPECT_EQ(OGLUtils::LampAmbient, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(OGLUtils::LampDiffuse, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(OGLUtils::LampPosition, (std::array<float, 4>{0.0f, 0.0f, 2.0f, 1.0f}));
}

TEST_F(RenderState, SetupGLStateSetsTheFixedStateAndLeavesLightingAndBlendingOff) {
  // The toggles are not consulted: a new context always starts unlit,
  // unblended and depth-tested.
  OGLUtils::LightingOn = base::True;
  // With both flags on, a set-up that read them would leave GL_LIGHTING or GL_BLEND enabled and
  // fail the second loop below.
  mKeyboard::BlendOn = base::True;
  OGLUtils::InitLightValues();
  // Also leaves an identity modelview matrix current. GL transforms a light position by that
  // matrix when it is given, so the position check below depends on this call.
  OGLUtils::SetProjection(484, 448);
  ASSERT_EQ(OGLUtils::SetupGLState(), base::True);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHT1, GL_COLOR_MATERIAL})
    EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
  // These are off by default in GL as well; the loop shows that the set-up turns none of them on.
  for (GLenum cap : {GL_LIGHTING, GL_BLEND, GL_LIGHT0, GL_CULL_FACE})
    EXPECT_FALSE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;

  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{1, 1, 1, 1}));
  GLfloat depthClear = 0;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
  EXPECT_EQ(depthClear, 1.0f);
  GLint value = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &value);
  // Unlike GL's default GL_LESS, this lets a fragment at the same depth as the stored one pass.
  EXPECT_EQ(value, GL_LEQUAL);
  glGetIntegerv(GL_SHADE_MODEL, &value);
  EXPECT_EQ(value, GL_SMOOTH);
  glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
  EXPECT_EQ(value, GL_NICEST);

  GLfloat v[4];
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, v);
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, v);
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 1, 1, 1}));
  // Given under the identity modelview: stored in eye coordinates as is,
  // 2 units behind the eye.
  glGetLightfv(GL_LIGHT1, GL_POSITION, v);
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{0, 0, 2, 1}));

  // The textures were made first: six names, the title's image in 3-5.
  for (auto name : OGLUtils::TextureNames) EXPECT_TRUE(glIsTexture(name)) << name;
}

// gluPerspective's matrix, column-major, written out from its definition.
std::array<double, 16> Perspective(double fovy, double aspect, double zNear, double zFar) {
  // Half the angle in radians: fovy / 2 * pi / 180. For 45 degrees this is 1 / tan(22.5 degrees),
  // about 2.414.
  const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
  std::array<double, 16> m{};
  m[0] = f / aspect;
  m[5] = f;
  // With the planes at 0.1 and 100 this gives 100.1 / -99.9, about -1.002, and m[14] gives 20 /
  // -99.9, about -0.2.
  m[10] = (zFar + zNear) / (zNear - zFar);
  m[11] = -1;
  m[14] = 2 * zFar * zNear / (zNear - zFar);
  return m;
}

TEST_F(RenderState, SetProjectionGivesTheViewportAndThePerspective) {
  struct Case {
    int width, height;
    int viewportHeight;
    double aspect;
  } cases[] = {
      {484, 448, 448, 484.0 / 448.0},
      {300, 0, 1, 300.0},  // no height: one pixel, and the width as ratio
      {1280, 1024, 1024, 1.25},
  };
  for (const auto& c : cases) {
    // Whatever was there before is replaced.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(5, 5, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 1, 0);
    // Leaves a third matrix mode selected, so SetProjection has to select both the projection and
    // the modelview itself for the checks below to hold.
    glMatrixMode(GL_TEXTURE);

    OGLUtils::SetProjection(c.width, c.height);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4),
              (std::vector<int>{0, 0, c.width, c.viewportHeight}))
        << c.width << "x" << c.height;
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const auto want = Perspective(45, c.aspect, 0.1, 100);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-5) << c.width << "x" << c.height << " [" << i << "]";
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // In a 4x4 matrix stored as 16 values the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
  }
}

}  // namespace
