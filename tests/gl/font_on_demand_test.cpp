// Glyph lists filled when a text first draws them: each code once per
// context, before its list is called, from a font kept until the teardown,
// and a picture no different from lists built all at once.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "dudes/mGameSetup.h"
#include "host/font/outline_font.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "support/feedback.h"
#include "support/gl_context.h"
#include "world/materials.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

// Polygons GL would draw for `text`.
int PolygonsDrawn(const std::string& text) {
  return testing_support::PolygonsDrawn([&] { mFont::DrawCenteredText(text); });
}

// The double behind the font calls, building real glyphs of the title font.
class FontOnDemand : public ::testing::Test {
 protected:
  FontOnDemand() {
    host.fake.buildOutlines = [](std::uint32_t first, std::uint32_t count, std::uint32_t base,
                                 float deviation, float extrusion, int format,
                                 host::GLYPHMETRICSFLOAT* metrics) {
      return host::font::BuildOutlineFont(mFont::TitleFont(), first, count, base, deviation,
                                          extrusion, format, metrics);
    };
    host.fake.glyphMetrics = [](std::uint32_t first, std::uint32_t count,
                                host::GLYPHMETRICSFLOAT* metrics) {
      return host::font::OutlineMetrics(mFont::TitleFont(), first, count, metrics);
    };
  }
  ~FontOnDemand() override {
    mFont::DeleteOutlineFont();
    world_materials::Loaded = {};
  }

  // The codes built since the last look, as a string, in the order built;
  // each build must be one code into its own list.
  std::string NewBuilds() {
    std::string codes;
    const auto builds = host.fake.CallsStartingWith("wglUseFontOutlinesA(");
    for (std::size_t i = seen_; i < builds.size(); ++i) {
      const std::string& call = builds[i];
      const std::size_t a = call.find('|') + 1, b = call.find('|', a);
      const unsigned code = static_cast<unsigned>(std::stoul(call.substr(a, b - a)));
      EXPECT_EQ(call, "wglUseFontOutlinesA(" + std::to_string(window.hDC()) + "|" +
                          std::to_string(code) + "|1|" +
                          std::to_string(mFont::FontListBase + code) + "|0.200000|" +
                          std::to_string(format) + ")");
      codes += static_cast<char>(code);
    }
    seen_ = builds.size();
    return codes;
  }

  testing_support::ScopedFakeHost host;
  testing_support::OffscreenGL gl;
  frmMain window;
  int format = host::WGL_FONT_POLYGONS;  // what every build is to ask for

 private:
  std::size_t seen_ = 0;
};

TEST_F(FontOnDemand, ATextBuildsExactlyItsDistinctCodesOnceBeforeItsListsAreCalled) {
  mFont::CreateOutlineFont(window);
  EXPECT_EQ(NewBuilds(), "") << "opening builds no glyph";
  struct Step {
    std::string text, built;
    bool drawsSomething;
  } steps[] = {
      {"Quorvale", "Quorvale", true},  // eight different codes
      {"Quorvale", "", true},          // the second frame builds nothing
      {"lava", "", true},
      {"Loop", "Lp", true},            // only what is new
      {"\xC3\xBF", "", false},         // code 255: its list stays empty
      {"", "", false},
      {"\xE2\x82\xAC\xE2\x82\xAC", "\x80", true},  // the euro sign twice, code 0x80
  };
  for (const auto& s : steps) {
    const int polygons = PolygonsDrawn(s.text);
    EXPECT_EQ(NewBuilds(), s.built) << s.text;
    // Built before the call: the first drawing already shows the glyphs.
    EXPECT_EQ(polygons > 0, s.drawsSomething) << s.text;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << s.text;
  }
}

TEST_F(FontOnDemand, EveryContextBuildsAfreshAndATornDownFontBuildsNothing) {
  mFont::CreateOutlineFont(window);
  mFont::DrawCenteredText("ab");
  EXPECT_EQ(NewBuilds(), "ab");
  mFont::DeleteOutlineFont();
  EXPECT_EQ(host.fake.CallsStartingWith("DeleteObject(").size(), 1u);
  // Between the teardown and the next opening there is nothing to build from.
  mFont::FontListBase = glGenLists(256);
  mFont::DrawCenteredText("ab");
  EXPECT_EQ(NewBuilds(), "");
  glDeleteLists(mFont::FontListBase, 256);

  mFont::CreateOutlineFont(window);
  mFont::DrawCenteredText("abc");
  EXPECT_EQ(NewBuilds(), "abc") << "the new context's lists start empty";
  EXPECT_GT(PolygonsDrawn("ab"), 0);
}

// Looks with colours at corners have the title's solids carry white, so
// that the whole frame sends a colour at every corner; other looks do not.
TEST_F(FontOnDemand, LooksWithCornerColoursAskForSolidsWithWhiteCorners) {
  world_materials::Loaded.present = true;
  world_materials::Loaded.runs = {world_materials::Run{}};
  mFont::CreateOutlineFont(window);
  EXPECT_GT(PolygonsDrawn("ab"), 0);
  EXPECT_EQ(NewBuilds(), "ab");
  mFont::DeleteOutlineFont();

  world_materials::Loaded.corners.assign(9, 200);
  world_materials::Loaded.runs[0].look = world_materials::Look::Corners;
  mFont::CreateOutlineFont(window);
  format = host::WGL_FONT_POLYGONS | host::kFontWhiteCorners;
  EXPECT_GT(PolygonsDrawn("ab"), 0);
  EXPECT_EQ(NewBuilds(), "ab");
}

TEST(FontMetrics, ReadFromTheFontTheyEqualTheFullBuildsAndTessellateNothing) {
  testing_support::OffscreenGL gl;
  const std::size_t before = host::font::TessellatedGlyphs();
  std::vector<host::GLYPHMETRICSFLOAT> fromFont(256), built(256);
  ASSERT_EQ(host::font::OutlineMetrics(mFont::TitleFont(), 0, 256, fromFont.data()), 1);
  EXPECT_EQ(host::font::TessellatedGlyphs(), before) << "no outline was flattened for records";

  // A deviation no other build uses, so the cache grows by exactly what is
  // built here.
  const GLuint one = glGenLists(1);
  ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 'Q', 1, one, 0.0123f, 0.2f,
                                         host::WGL_FONT_POLYGONS, &built['Q']),
            1);
  EXPECT_EQ(host::font::TessellatedGlyphs(), before + 1) << "one glyph built, one kept";
  glDeleteLists(one, 1);

  const GLuint base = glGenLists(256);
  ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 256, base, 0, 0.2f,
                                         host::WGL_FONT_POLYGONS, built.data()),
            1);
  glDeleteLists(base, 256);
  int withAdvance = 0;
  for (int c = 0; c < 256; ++c) {
    const auto& a = fromFont[c];
    const auto& b = built[c];
    EXPECT_EQ(a.gmfCellIncX, b.gmfCellIncX) << c;
    EXPECT_EQ(a.gmfCellIncY, b.gmfCellIncY) << c;
    EXPECT_EQ(a.gmfBlackBoxX, b.gmfBlackBoxX) << c;
    EXPECT_EQ(a.gmfBlackBoxY, b.gmfBlackBoxY) << c;
    EXPECT_EQ(a.gmfptGlyphOriginX, b.gmfptGlyphOriginX) << c;
    EXPECT_EQ(a.gmfptGlyphOriginY, b.gmfptGlyphOriginY) << c;
    withAdvance += a.gmfCellIncX > 0;
  }
  EXPECT_GT(withAdvance, 200) << "the records hold real advances";

  // What the platform call refuses.
  EXPECT_EQ(host::font::OutlineMetrics(mFont::TitleFont(), 200, 57, fromFont.data()), 0);
  EXPECT_EQ(host::font::OutlineMetrics(mFont::TitleFont(), 0, 1, nullptr), 0);
}

// The game's frame of the title, once with lists filled as drawn and once
// with all 255 built at the opening, in the same context and state.
class TitleFrame : public FontOnDemand {
 protected:
  TitleFrame() {
    // A pattern in every texture, so texture coordinates and filtering show.
    std::vector<std::uint32_t> pattern(16 * 16);
    for (int i = 0; i < 256; ++i) pattern[i] = ((i / 16 + i % 16) % 3 == 0) ? 0x2060C0 : 0xC0C0C0;
    host.fake.pictures["Data\\ODD.BMP"] = {16, 16, pattern};
    host.fake.pictures["Data\\LIGHTS.BMP"] = {16, 16, pattern};
    OGLUtils::InitLightValues();
    OGLUtils::SetProjection(gl.Width(), gl.Height());
    EXPECT_EQ(OGLUtils::SetupGLState(), base::True);
    mGameSetup::SetupGame();
    OGLUtils::WorldTriangles.clear();
    OGLUtils::TriangleCount = 0;
  }

  std::vector<std::uint8_t> Frame(const char* picture) {
    EXPECT_EQ(GLDraw::RenderFrame(), base::True);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const char* dir = std::getenv("QUORVALE_PICTURES");
    gl.SaveBmp((std::filesystem::path(dir ? dir : ".") / picture).string());
    return gl.ReadPixels();
  }
};

TEST_F(TitleFrame, DrawnAsNeededItIsPixelForPixelTheFullBuildsFrame) {
  for (const bool lit : {false, true}) {
    SCOPED_TRACE(lit ? "lit" : "unlit");
    if (lit) glEnable(GL_LIGHTING); else glDisable(GL_LIGHTING);

    mFont::FontListBase = glGenLists(256);
    ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                           host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
              1);
    const auto full = Frame(lit ? "title_full_lit.bmp" : "title_full.bmp");
    const auto fullMetrics = mFont::GlyphMetrics;
    glDeleteLists(mFont::FontListBase, 256);

    mFont::GlyphMetrics = {};
    mFont::CreateOutlineFont(window);
    const auto lazy = Frame(lit ? "title_lazy_lit.bmp" : "title_lazy.bmp");
    EXPECT_EQ(NewBuilds(), "Quorvale");
    mFont::DeleteOutlineFont();

    ASSERT_EQ(lazy.size(), full.size());
    int differ = 0, title = 0;
    for (std::size_t i = 0; i < full.size(); i += 3) {
      differ += lazy[i] != full[i] || lazy[i + 1] != full[i + 1] || lazy[i + 2] != full[i + 2];
      title += full[i] != 255 || full[i + 1] != 255 || full[i + 2] != 255;
    }
    EXPECT_EQ(differ, 0) << "pixels that differ";
    EXPECT_GT(title, gl.Width() * gl.Height() / 50) << "the title is in the picture";
    for (int c = 0; c < 257; ++c)
      EXPECT_EQ(mFont::GlyphMetrics[c].gmfCellIncX, fullMetrics[c].gmfCellIncX) << c;
  }
}

}  // namespace
