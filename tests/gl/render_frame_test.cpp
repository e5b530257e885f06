// Frames read back from RenderFrame, with one solid colour per texture name
// so every pixel tells which texture drew it.
#include "render/GLDraw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "host/font/outline_font.h"
#include "input/mKeyboard.h"
#include "render/gl_state.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "support/gl_context.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

using OGLUtils::WorldTriangle;

// Slots 0-2 the world's three filters, 3-5 the title's.
constexpr std::uint32_t kSlotColour[6] = {0xFF0000, 0x00A000, 0x0000FF,
                                          0xFF8000, 0x8000FF, 0x00C8C8};
constexpr std::uint32_t kWhite = 0xFFFFFF;

WorldTriangle Tri(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                  float cz) {
  WorldTriangle t;
  t.Corners[0] = {ax, ay, az, 0, 0};
  t.Corners[1] = {bx, by, bz, 1, 0};
  t.Corners[2] = {cx, cy, cz, 0, 1};
  return t;
}

void SetWorld(std::vector<WorldTriangle> triangles) {
  OGLUtils::WorldTriangles = std::move(triangles);
  OGLUtils::TriangleCount = static_cast<std::int16_t>(OGLUtils::WorldTriangles.size());
}

// A wall across the whole view from the start point (which stands at
// z = 6.3 and looks mostly along -z), between the eye and the title.
std::vector<WorldTriangle> WallBeforeStart() {
  return {Tri(-30, -30, 4.8f, 30, -30, 4.8f, 30, 30, 4.8f),
          Tri(-30, -30, 4.8f, 30, 30, 4.8f, -30, 30, 4.8f)};
}

class RenderFrameTest : public ::testing::Test {
 protected:
  RenderFrameTest() {
    testing_support::FakeHost::Picture p{2, 2, std::vector<std::uint32_t>(4, 0x808080)};
    host.fake.pictures["Data\\ODD.BMP"] = p;
    host.fake.pictures["Data\\LIGHTS.BMP"] = p;
    OGLUtils::InitLightValues();
    OGLUtils::SetProjection(gl.Width(), gl.Height());
    EXPECT_EQ(OGLUtils::SetupGLState(), base::True);
    // One texel per name: what the filters do cannot blur a single colour.
    for (int i = 0; i < 6; ++i) {
      const std::uint8_t rgb[4] = {static_cast<std::uint8_t>(kSlotColour[i] >> 16),
                                   static_cast<std::uint8_t>(kSlotColour[i] >> 8),
                                   static_cast<std::uint8_t>(kSlotColour[i]), 0};
      glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
    mFont::FontListBase = glGenLists(256);
    EXPECT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                           host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
              1);
    mGameSetup::SetupGame();
    OGLUtils::TextureFilter = 0;
    SetWorld({});
  }

  // Renders one frame and reads it back; keeps a picture to look at.
  std::vector<std::uint8_t> Frame(const char* picture = nullptr) {
    EXPECT_EQ(GLDraw::RenderFrame(), base::True);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (picture != nullptr) {
      const char* dir = std::getenv("QUORVALE_PICTURES");
      gl.SaveBmp((std::filesystem::path(dir ? dir : ".") / picture).string());
    }
    return gl.ReadPixels();
  }

  int Count(const std::vector<std::uint8_t>& rgb, std::uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < gl.Height(); ++y)
      for (int x = 0; x < gl.Width(); ++x) n += gl.PixelAt(rgb, x, y) == colour;
    return n;
  }

  std::uint32_t Centre(const std::vector<std::uint8_t>& rgb) const {
    return gl.PixelAt(rgb, gl.Width() / 2, gl.Height() / 2);
  }

  testing_support::ScopedFakeHost host;
  testing_support::OffscreenGL gl;
};

TEST_F(RenderFrameTest, EmptyWorldIsWhiteWithTheTitle) {
  const auto rgb = Frame("render_empty_world.bmp");
  const int all = gl.Width() * gl.Height();
  const int title = Count(rgb, kSlotColour[3]);
  EXPECT_GT(Count(rgb, kWhite), all / 2);
  EXPECT_GT(title, all / 50) << "the title stands in view of the start point";
  EXPECT_EQ(Count(rgb, kWhite) + title, all) << "nothing but background and title";
}

TEST_F(RenderFrameTest, LitTitleShowsSolidLetters) {
  // Light 1 on (key L), a mid-grey title texture: the faces and the sides
  // of the extruded letters meet the light at different angles.
  glEnable(GL_LIGHTING);
  const std::uint8_t grey[3] = {160, 160, 160};
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames[3]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
  const auto rgb = Frame("render_title_lit.bmp");
  std::vector<int> shades(256, 0);
  int title = 0;
  for (int y = 0; y < gl.Height(); ++y)
    for (int x = 0; x < gl.Width(); ++x) {
      const std::uint32_t c = gl.PixelAt(rgb, x, y);
      if (c == kWhite) continue;
      ++title;
      ++shades[c & 0xFF];
    }
  int distinct = 0;
  for (int n : shades) distinct += n > 20;
  EXPECT_GT(title, gl.Width() * gl.Height() / 50);
  EXPECT_GE(distinct, 3) << "a flat title would show one shade";
}

TEST_F(RenderFrameTest, WallInFrontOfTheStartFillsTheCentreAndHidesTheTitle) {
  SetWorld(WallBeforeStart());
  const auto rgb = Frame("render_wall.bmp");
  EXPECT_EQ(Centre(rgb), kSlotColour[0]);
  EXPECT_EQ(Count(rgb, kSlotColour[0]), gl.Width() * gl.Height());
}

TEST_F(RenderFrameTest, TextureFilterPicksTheWorldAndTitleNames) {
  for (int filter = 0; filter < 3; ++filter) {
    OGLUtils::TextureFilter = filter;
    SetWorld(WallBeforeStart());
    EXPECT_EQ(Centre(Frame()), kSlotColour[filter]) << filter;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<std::uint32_t>(bound), OGLUtils::TextureNames[filter + 3]) << filter;
    SetWorld({});
    const auto rgb = Frame();
    EXPECT_GT(Count(rgb, kSlotColour[filter + 3]), 1000) << filter;
    for (int other = 0; other < 6; ++other) {
      if (other != filter + 3) {
        EXPECT_EQ(Count(rgb, kSlotColour[other]), 0) << filter << " " << other;
      }
    }
  }
}

TEST_F(RenderFrameTest, WithBlendingOnAndDepthOffTheTitleCoversTheWall) {
  SetWorld(WallBeforeStart());
  // What key B switches: blending on (GL's default function) and depth off.
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  const auto rgb = Frame("render_blend_title_over_wall.bmp");
  const int title = Count(rgb, kSlotColour[3]);
  EXPECT_GT(title, gl.Width() * gl.Height() / 50);
  EXPECT_EQ(Count(rgb, kSlotColour[0]) + title, gl.Width() * gl.Height());
}

// A small marker, seen from any side, around a point.
std::vector<WorldTriangle> MarkerAt(float x, float y, float z) {
  return {Tri(x - 0.2f, y - 0.2f, z, x + 0.2f, y - 0.2f, z, x, y + 0.3f, z),
          Tri(x, y - 0.2f, z - 0.2f, x, y - 0.2f, z + 0.2f, x, y + 0.3f, z)};
}

TEST_F(RenderFrameTest, CameraStandsAtThePlayersEyeAndLooksAlongTheBearing) {
  struct Case {
    const char* what;
    double x, y, z;
    float height, bearing, pitch;
    float tx, ty, tz;
    bool seen;
  } cases[] = {
      {"bearing 0 looks along -z", 0, 0, 0, 0.6f, 0, 0, 0, 0.6f, -3, true},
      {"nothing behind", 0, 0, 0, 0.6f, 0, 0, 0, 0.6f, 3, false},
      {"eye height counts", 0, 0, 0, 0.6f, 0, 0, 0, 0.0f, -3, false},
      {"bearing 90 looks along -x", 0, 0, 0, 0.6f, 90, 0, -3, 0.6f, 0, true},
      {"bearing 270 looks along +x", 0, 0, 0, 0.6f, 270, 0, 3, 0.6f, 0, true},
      {"positive pitch looks down", 0, 0, 0, 0.6f, 0, 20, 0, 0.6f - 3 * std::tan(20 * M_PI / 180),
       -3, true},
      {"negative pitch looks up", 0, 0, 0, 0.6f, 0, -20, 0, 0.6f + 3 * std::tan(20 * M_PI / 180),
       -3, true},
      {"from elsewhere, bearing 180", 5, 1, -2, 0.5f, 180, 0, 5, 1.5f, 1, true},
      {"bearing 45", 0, 0, 0, 0.6f, 45, 0, -2, 0.6f, -2, true},
  };
  for (const auto& c : cases) {
    cDude& p = mGameSetup::Dudes[0];
    p.X = c.x;
    p.Y = c.y;
    p.Z = c.z;
    p.maBearing(c.bearing);
    p.XZBearing = c.pitch;
    mGameSetup::DudeTypes[0].Height = c.height;
    SetWorld(MarkerAt(c.tx, c.ty, c.tz));
    EXPECT_EQ(Centre(Frame()) == kSlotColour[0], c.seen) << c.what;
  }
}

TEST_F(RenderFrameTest, TheTitleStandsOnTopOfTheCameraAndNothingIsPopped) {
  cDude& p = mGameSetup::Dudes[0];
  p.X = 2;
  p.Y = 0;
  p.Z = 0;
  p.maBearing(0);
  p.XZBearing = 0;
  mGameSetup::DudeTypes[0].Height = 0.5f;
  Frame();
  double width = 0;
  for (unsigned char ch : std::string("Quorvale")) width += mFont::GlyphMetrics[ch].gmfCellIncX;
  // Camera (-2, -0.5, 0), the title's point, then -width/2 and the glyphs'
  // advances: the matrix ends width/2 to the right of the title's point.
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_NEAR(m[12], -2 + 1.7 + width / 2, 1e-4);
  EXPECT_NEAR(m[13], -0.5 + 1.2, 1e-5);
  EXPECT_NEAR(m[14], 1.3, 1e-5);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  // The next frame starts again from the identity.
  const auto first = gl.ReadPixels();
  EXPECT_EQ(Frame(), first);
}

TEST_F(RenderFrameTest, WithLightingEveryTriangleIsLitAsIfItFacedPlusZ) {
  cDude& p = mGameSetup::Dudes[0];
  p.X = p.Y = p.Z = 0;
  p.maBearing(0);
  p.XZBearing = 0;
  mGameSetup::DudeTypes[0].Height = 0;
  // A wall along the left, facing +x: the light 2 units behind the eye
  // strikes it almost edge-on.
  SetWorld({Tri(-1, -5, -0.5f, -1, -5, -30, -1, 5, -30), Tri(-1, -5, -0.5f, -1, 5, -30, -1, 5, -0.5f)});
  glEnable(GL_LIGHTING);
  const auto rgb = Frame("render_lit_side_wall.bmp");
  const std::uint32_t lit = gl.PixelAt(rgb, 60, gl.Height() / 2);
  // Normal (0, 0, 1) faces the light: ambient and diffuse saturate.
  EXPECT_EQ(lit, kSlotColour[0]);

  // The same wall with its true normal is visibly darker, so the probe
  // tells the two apart.
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames[0]);
  glBegin(GL_TRIANGLES);
  glNormal3f(1, 0, 0);
  for (const auto& t : OGLUtils::WorldTriangles)
    for (const auto& v : t.Corners) glVertex3f(v.x, v.y, v.z);
  glEnd();
  const std::uint32_t trueNormal = gl.PixelAt(gl.ReadPixels(), 60, gl.Height() / 2);
  EXPECT_LT(trueNormal >> 16, 240u);
}

TEST_F(RenderFrameTest, IndexFaultsEndTheProgram) {
  struct Case {
    const char* what;
    int filter;
    std::int16_t countBeyond;
  } cases[] = {{"filter 3 has no title slot", 3, 0},
               {"negative filter", -1, 0},
               {"more triangles counted than loaded", 0, 1}};
  for (const auto& c : cases) {
    OGLUtils::TextureFilter = c.filter;
    SetWorld(WallBeforeStart());
    OGLUtils::TriangleCount = static_cast<std::int16_t>(OGLUtils::TriangleCount + c.countBeyond);
    try {
      GLDraw::RenderFrame();
      ADD_FAILURE() << c.what;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::SubscriptOutOfRange) << c.what;
    }
  }
  // The triangles before the missing one were drawn.
  EXPECT_EQ(Centre(gl.ReadPixels()), kSlotColour[0]);
}

TEST_F(RenderFrameTest, CameraValuesThatAreNoSingleEndTheProgram) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300,
                     std::numeric_limits<double>::infinity()}) {
    mGameSetup::SetupGame();
    mGameSetup::Dudes[0].Z = bad;
    try {
      GLDraw::RenderFrame();
      ADD_FAILURE() << bad;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow) << bad;
    }
  }
}

}  // namespace
