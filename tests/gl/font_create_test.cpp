// Making the glyph lists through the host, and deleting them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/frmMain.h"
#include "host/font/outline_font.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "support/gl_context.h"

namespace {

// Creates and tears down the title font against an off-screen GL context and a fake host that logs
// each call as text. The first test reads that log to pin the order: create the font, select it,
// read its metrics, with no glyph built and the font deleted only at teardown. The second fills
// the lists directly and checks that teardown frees all 256 names. Both go through the shared
// mFont::FontListBase and mFont::GlyphMetrics.
TEST(FontCreate, AsksTheHostForBoldVerdanaMetricsAndKeepsTheFontUntilTeardown) {
  testing_support::OffscreenGL gl;
  testing_support::ScopedFakeHost s;
  auto& f = s.fake;
  f.glyphAdvance = 0.625f;
  frmMain window;
  const std::string dc = std::to_string(window.hDC());
  // The table is shared state and creation asks only for codes 0 to 254, so a value left at 255
  // would fail the zero check below.
  mFont::GlyphMetrics[255].gmfCellIncX = 0;
  mFont::CreateOutlineFont(window);

  ASSERT_NE(mFont::FontListBase, 0u) << "256 list names were reserved";
  // A probe: had fewer than 256 names been reserved, a fresh name could fall inside the font's
  // range.
  GLuint next = glGenLists(1);
  EXPECT_TRUE(next >= mFont::FontListBase + 256 || next < mFont::FontListBase)
      << "all 256 names are taken";
  glDeleteLists(next, 1);
  ASSERT_EQ(f.fontsCreated.size(), 1u);
  const host::FontRequest& r = f.fontsCreated[0];
  const int want[] = {-24, 0, 0, 0, 700, 0, 0, 0, 0, 4, 0, 4, 0};
  const int got[] = {r.height, r.width, r.escapement, r.orientation, r.weight,
                     r.italic, r.underline, r.strikeOut, r.charSet, r.outputPrecision,
                     r.clipPrecision, r.quality, r.pitchAndFamily};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(got[i], want[i]) << "argument " << i;
  EXPECT_EQ(r.faceName, "Verdana");

  const int create = f.IndexOf("CreateFontA(");
  const int select = f.IndexOf("SelectObject(", create);
  const int metrics = f.IndexOf("GetGlyphMetricsFloat(", select);
  ASSERT_GE(create, 0);
  ASSERT_GT(select, create);
  ASSERT_GT(metrics, select);
  EXPECT_EQ(f.calls[metrics], "GetGlyphMetricsFloat(" + dc + "|0|255)");
  EXPECT_EQ(f.IndexOf("wglUseFontOutlinesA("), -1) << "no glyph is built before it is drawn";
  EXPECT_EQ(f.IndexOf("DeleteObject("), -1) << "the font stays while its lists may need it";
  EXPECT_EQ(f.IndexOf("SelectObject(", select + 1), -1) << "nothing is selected back";

  for (int c = 0; c < 255; ++c) EXPECT_EQ(mFont::GlyphMetrics[c].gmfCellIncX, 0.625f) << c;
  EXPECT_EQ(mFont::GlyphMetrics[255].gmfCellIncX, 0.0f);
  EXPECT_EQ(mFont::GlyphMetrics[256].gmfCellIncX, 0.0f);

  // The teardown releases the very font that was selected, once, even when
  // it runs twice.
  const std::string& selected = f.calls[select];
  // Cuts the font handle out of the logged call: in "SelectObject(1|7)" the bar is at 14 and the
  // size is 17, so one character from 15 gives "7".
  const std::string font = selected.substr(selected.find('|') + 1, selected.size() - selected.find('|') - 2);
  mFont::DeleteOutlineFont();
  mFont::DeleteOutlineFont();
  ASSERT_EQ(f.CallsStartingWith("DeleteObject(").size(), 1u);
  EXPECT_EQ(f.CallsStartingWith("DeleteObject(")[0], "DeleteObject(" + font + ")");

  // Every window opening makes a font of its own, released at its teardown.
  mFont::CreateOutlineFont(window);
  EXPECT_EQ(f.fontsCreated.size(), 2u);
  mFont::DeleteOutlineFont();
  // The log is cumulative, so this counts the first font's release too.
  EXPECT_EQ(f.CallsStartingWith("DeleteObject(").size(), 2u);
}

TEST(FontCreate, DeleteOutlineFontRemovesAllTheLists) {
  testing_support::OffscreenGL gl;
  mFont::FontListBase = glGenLists(256);
  ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                         host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
            1);
  // The build above covers codes 0 to 254, so the last name is given an empty list here.
  glNewList(mFont::FontListBase + 255, GL_COMPILE);
  glEndList();
  ASSERT_TRUE(glIsList(mFont::FontListBase + 'Q'));
  mFont::DeleteOutlineFont();
  // Adding 0u makes 'Q' unsigned, as the braced list needs a single element type.
  for (GLuint c : {0u, 65u, 'Q' + 0u, 254u, 255u})
    EXPECT_FALSE(glIsList(mFont::FontListBase + c)) << c;
  // Calling a deleted list does nothing: no glyph, no advance.
  glLoadIdentity();
  glCallList(mFont::FontListBase + 'Q');
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Element 12 of the column-major matrix is the x translation, which a live glyph list would have
  // moved by its advance.
  EXPECT_EQ(m[12], 0.0f);
}

}  // namespace
