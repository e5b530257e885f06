// Frames of a world with looks of its own (data/materials.txt): each run
// drawn with its picture, colour or corner colours, the world's picture
// and the title's generated coordinates back for what follows, and a new
// context given its own textures of the looks.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dudes/mGameSetup.h"
#include "host/font/outline_font.h"
#include "input/mKeyboard.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "render/material_draw.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "support/gl_context.h"
#include "support/work_dir.h"
#include "world/materials.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using OGLUtils::WorldTriangle;
using testing_support::FakeHost;

constexpr std::uint32_t kWorld = 0xFF0000, kLook = 0x20C040, kColour = 0xC02080, kCorner = 0x4020C0;

FakeHost::Picture Solid(std::uint32_t rgb) {
  // The host's points are 0x00BBGGRR.
  const std::uint32_t bgr = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  return FakeHost::Picture{4, 4, std::vector<std::uint32_t>(16, bgr)};
}

WorldTriangle Tri(float ax, float ay, float bx, float by, float cx, float cy) {
  WorldTriangle t;
  t.Corners[0] = {ax, ay, 4.8f, 0, 0};
  t.Corners[1] = {bx, by, 4.8f, 1, 0};
  t.Corners[2] = {cx, cy, 4.8f, 0, 1};
  return t;
}

// A wall across the whole view from the start point, in two halves that
// meet on a diagonal through the middle of the view: the lower-right
// triangle and the upper-left one.
void SetWall() {
  const float x = 2.8f, y = 0.7f;  // where the view's centre meets the wall
  OGLUtils::WorldTriangles = {Tri(x - 30, y - 30, x + 30, y - 30, x + 30, y + 30),
                              Tri(x - 30, y - 30, x + 30, y + 30, x - 30, y + 30)};
  OGLUtils::TriangleCount = 2;
}

class MaterialFrameTest : public ::testing::Test {
 protected:
  MaterialFrameTest() {
    fs::create_directory("data");
    std::ofstream("data/LOOK01.BMP") << "stand-in";
    host.fake.pictures["Data\\ODD.BMP"] = Solid(kWorld);
    host.fake.pictures["Data\\LIGHTS.BMP"] = Solid(0x808080);
    host.fake.pictures["data/LOOK01.BMP"] = Solid(kLook);
    OGLUtils::InitLightValues();
    mFont::FontListBase = glGenLists(256);
    EXPECT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                          host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
              1);
    mGameSetup::SetupGame();
    OGLUtils::TextureFilter = 0;
    SetWall();
  }
  ~MaterialFrameTest() override {
    world_materials::Loaded = {};
    OGLUtils::WorldTriangles.clear();
    OGLUtils::TriangleCount = 0;
  }

  void Looks(const std::string& runs) {
    std::ofstream("data/materials.txt") << "MATERIALS 1\nPICTURES 1\nLOOK01.BMP\n" << runs;
    world_materials::LoadMaterials();
    ASSERT_TRUE(world_materials::Loaded.present);
  }

  void StartContext() {
    OGLUtils::SetProjection(gl.Width(), gl.Height());
    ASSERT_EQ(OGLUtils::SetupGLState(), base::True);
  }

  std::vector<std::uint8_t> Frame(const char* picture) {
    EXPECT_EQ(GLDraw::RenderFrame(), base::True);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const char* dir = std::getenv("QUORVALE_PICTURES");
    gl.SaveBmp((fs::path(dir ? dir : ".") / picture).string());
    return gl.ReadPixels();
  }

  int Count(const std::vector<std::uint8_t>& rgb, std::uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < gl.Height(); ++y)
      for (int x = 0; x < gl.Width(); ++x) n += gl.PixelAt(rgb, x, y) == colour;
    return n;
  }

  testing_support::ScopedWorkDir work{"material-frame"};
  testing_support::ScopedFakeHost host;
  testing_support::OffscreenGL gl;
};

TEST_F(MaterialFrameTest, EachRunWearsItsOwnLookAndTheRestTheWorldsPicture) {
  const int all = gl.Width() * gl.Height();
  struct Case {
    const char* runs;
    std::uint32_t first, second;
    const char* picture;
  } cases[] = {
      {"RUNS 1\nPICTURE 1 1 2\n", kLook, kLook, "materials_picture.bmp"},
      {"RUNS 1\nCOLOUR 192 32 128 2 1\n", kWorld, kColour, "materials_colour.bmp"},
      {"RUNS 1\nCORNERS 1 1\n64 32 192 64 32 192 64 32 192\n", kCorner, kWorld, "materials_corners.bmp"},
      {"RUNS 2\nCOLOUR 192 32 128 1 1\nPICTURE 1 2 1\n", kColour, kLook, "materials_two.bmp"},
      // A picture after corner colours, and the world's picture after a
      // picture: each run sets the colour it is drawn with.
      {"RUNS 2\nCORNERS 1 1\n64 32 192 64 32 192 64 32 192\nPICTURE 1 2 1\n", kCorner, kLook,
       "materials_corners_picture.bmp"},
      {"RUNS 1\nPICTURE 1 1 1\n", kLook, kWorld, "materials_picture_world.bmp"},
      {"RUNS 0\n", kWorld, kWorld, "materials_none.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    Looks(c.runs);
    StartContext();
    const auto rgb = Frame(c.picture);
    // The wall fills the view; its halves meet on a diagonal.
    const int first = Count(rgb, c.first), second = c.first == c.second ? 0 : Count(rgb, c.second);
    EXPECT_GT(first, all / 8);
    if (c.first != c.second) {
      EXPECT_GT(second, all / 8);
    }
    EXPECT_EQ(first + second, all) << "nothing but the two looks";
    // What follows the runs finds the state the world's drawing left.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  }
}

TEST_F(MaterialFrameTest, AnEmptyLookFileDrawsAsNoFileBitForBit) {
  StartContext();
  const auto without = Frame("materials_without.bmp");
  Looks("RUNS 0\n");
  StartContext();
  EXPECT_EQ(Frame("materials_no_runs.bmp"), without);
}

// A frame with corner colours sends a colour with every corner of every
// triangle; what that changes must not show. Each pair draws the same
// looks, once with a run of corner colours (all corners alike) and once
// with the same colour as a plain run, in every state the keys reach.
TEST_F(MaterialFrameTest, CornerColoursLeaveTheOtherTrianglesAsTheyWere) {
  const char* same = "64 32 192 64 32 192 64 32 192\n";
  // A picture of sixteen points, so that its coordinates show.
  FakeHost::Picture checks{4, 4, {}};
  for (std::uint32_t i = 0; i < 16; ++i) checks.pixels.push_back(0x101010u * i + 0x0000F0u * (i & 1));
  host.fake.pictures["data/LOOK01.BMP"] = checks;
  const struct Pair {
    std::string corners, plain;
  } pairs[] = {
      {std::string("RUNS 1\nCORNERS 1 1\n") + same, "RUNS 1\nCOLOUR 64 32 192 1 1\n"},
      {std::string("RUNS 1\nCORNERS 2 1\n") + same, "RUNS 1\nCOLOUR 64 32 192 2 1\n"},
      {std::string("RUNS 2\nCORNERS 1 1\n") + same + "PICTURE 1 2 1\n",
       "RUNS 2\nCOLOUR 64 32 192 1 1\nPICTURE 1 2 1\n"},
      {std::string("RUNS 2\nCOLOUR 200 150 10 1 1\nCORNERS 2 1\n") + same,
       "RUNS 2\nCOLOUR 200 150 10 1 1\nCOLOUR 64 32 192 2 1\n"},
  };
  for (const Pair& pair : pairs)
    for (int state = 0; state < 4; ++state)
      for (int filter = 0; filter < 3; ++filter) {
        SCOPED_TRACE(pair.corners + " lit " + std::to_string(state & 1) + " blended " +
                     std::to_string(state >> 1) + " filter " + std::to_string(filter));
        std::vector<std::uint8_t> frames[2];
        for (int i = 0; i < 2; ++i) {
          Looks(i == 0 ? pair.corners : pair.plain);
          EXPECT_EQ(material_draw::ColoursAtCorners(), i == 0);
          StartContext();
          if (state & 1) glEnable(GL_LIGHTING);
          if (state & 2) glEnable(GL_BLEND);
          OGLUtils::TextureFilter = filter;
          glNormal3f(0.6f, 0.0f, 0.8f);  // as the title's last side may leave it
          frames[i] = Frame("materials_corner_layout.bmp");
          glDisable(GL_LIGHTING);
          glDisable(GL_BLEND);
        }
        EXPECT_EQ(frames[0], frames[1]);
      }
}

GLint Level0Width(std::uint32_t name) {
  GLint width = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  return width;
}

TEST_F(MaterialFrameTest, TheFilterKeyPicksTheLooksTextureAsTheWorldsFilledAtItsFirstUse) {
  Looks("RUNS 1\nPICTURE 1 1 2\n");
  StartContext();
  const GLint minFilter[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST};
  for (int filter = 0; filter < 3; ++filter) {
    SCOPED_TRACE(filter);
    const std::uint32_t name = world_materials::TextureNames[filter];
    EXPECT_EQ(Level0Width(name), 0) << "filled before its filter is used";
    OGLUtils::TextureFilter = filter;
    const auto frame = Frame("materials_filter.bmp");
    EXPECT_EQ(Count(frame, kLook), gl.Width() * gl.Height());
    EXPECT_EQ(Level0Width(name), 4);
    GLint param = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &param);
    EXPECT_EQ(param, minFilter[filter]);
  }
}

TEST_F(MaterialFrameTest, ANewContextGetsTheLooksTexturesAnew) {
  Looks("RUNS 1\nPICTURE 1 1 2\n");
  StartContext();
  const auto before = world_materials::TextureNames;
  ASSERT_EQ(before.size(), 3u);
  {
    testing_support::OffscreenGL second;
    OGLUtils::SetProjection(second.Width(), second.Height());
    ASSERT_EQ(OGLUtils::SetupGLState(), base::True);
    ASSERT_EQ(world_materials::TextureNames.size(), 3u);
    for (std::uint32_t name : world_materials::TextureNames) EXPECT_NE(name, 0u);
    mFont::FontListBase = glGenLists(256);
    host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data());
    EXPECT_EQ(GLDraw::RenderFrame(), base::True);
    const auto rgb = second.ReadPixels();
    EXPECT_EQ(Count(rgb, kLook), second.Width() * second.Height());
  }
  // The pictures were decoded once, at load, not again for each context.
  // Once for the look, and the world's two for each context.
  EXPECT_EQ(host.fake.CallsStartingWith("LoadPicture(").size(), 1u + 2u + 2u);
}

}  // namespace
