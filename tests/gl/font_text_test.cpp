// Centred text: the translation, the list base, the calls it makes and the
// ones it must not make.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/values.h"
#include "host/font/outline_font.h"
#include "render/mFont.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

float ModelviewX() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return m[12];
}

// 256 lists that draw nothing and move nothing, so only the centring moves
// the matrix.
void EmptyLists() {
  mFont::FontListBase = glGenLists(256);
  for (GLuint i = 0; i < 256; ++i) {
    glNewList(mFont::FontListBase + i, GL_COMPILE);
    glEndList();
  }
}

void RealLists() {
  mFont::FontListBase = glGenLists(256);
  ASSERT_EQ(host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                         host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()),
            1);
}

using testing_support::PolygonsDrawn;

class FontText : public ::testing::Test {
 protected:
  testing_support::OffscreenGL gl;
};

TEST_F(FontText, EmptyTextMakesNoGLCallAndLeavesTheMatrix) {
  EmptyLists();
  mFont::GlyphMetrics['A'].gmfCellIncX = 0.5f;
  glLoadIdentity();
  glTranslatef(3, 4, 5);
  glListBase(9);
  // Inside glBegin/glEnd every one of the calls it could make is an error,
  // so a clean error flag shows that none was made.
  glBegin(GL_POINTS);
  mFont::DrawCenteredText("");
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(ModelviewX(), 3.0f);
  GLint listBase = -1;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, 9);

  // The same probe sees the calls a real text makes.
  glBegin(GL_POINTS);
  mFont::DrawCenteredText("A");
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
}

TEST_F(FontText, TranslatesByMinusHalfTheSumOfAdvances) {
  EmptyLists();
  mFont::GlyphMetrics['A'].gmfCellIncX = 0.5f;
  mFont::GlyphMetrics['B'].gmfCellIncX = 0.25f;
  mFont::GlyphMetrics[0x80].gmfCellIncX = 0.125f;
  mFont::GlyphMetrics['C'].gmfCellIncX = 1e8f;
  mFont::GlyphMetrics['D'].gmfCellIncX = 1.0f;
  struct Case {
    std::string text;
    float translation;
  } cases[] = {
      {"A", -0.25f},
      {"AB", -0.375f},
      {"BAB", -0.5f},
      {"\xE2\x82\xAC" "A", -0.3125f},  // the euro sign is code 0x80
      {"\xC3\xBF", 0.0f},               // code 255: no advance
      // Summed in double: in single precision each 1 would vanish against
      // 1e8 and the centre would lie 4 units off.
      {"CDDDDDDDD", -50000004.0f},
  };
  for (const auto& c : cases) {
    glLoadIdentity();
    mFont::DrawCenteredText(c.text);
    EXPECT_EQ(ModelviewX(), c.translation) << c.text;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontText, ListBaseIsTheCallersAgainAfterwards) {
  EmptyLists();
  glListBase(42);
  mFont::DrawCenteredText("Quorvale");
  GLint listBase = -1;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, 42);
}

TEST_F(FontText, TheGlyphsAdvanceTheMatrixPastTheCentre) {
  RealLists();
  double width = 0;
  for (unsigned char c : std::string("Quorvale")) width += mFont::GlyphMetrics[c].gmfCellIncX;
  ASSERT_GT(width, 3.0);
  glLoadIdentity();
  mFont::DrawCenteredText("Quorvale");
  // Centred: -width/2 by the text, then +width by the eight glyph lists.
  EXPECT_NEAR(ModelviewX(), width / 2, 1e-5);
  EXPECT_GT(PolygonsDrawn([] { mFont::DrawCenteredText("Quorvale"); }), 500);
}

TEST_F(FontText, Code255DrawsNothingAndAddsNothing) {
  RealLists();
  EXPECT_EQ(mFont::GlyphMetrics[255].gmfCellIncX, 0.0f);
  EXPECT_EQ(mFont::GlyphMetrics[256].gmfCellIncX, 0.0f);
  const float q = mFont::GlyphMetrics['Q'].gmfCellIncX;
  glLoadIdentity();
  mFont::DrawCenteredText("Q\xC3\xBF");  // "Q" then y with diaeresis, code 255
  EXPECT_NEAR(ModelviewX(), q / 2, 1e-6);
  EXPECT_EQ(PolygonsDrawn([] { mFont::DrawCenteredText("Q\xC3\xBF"); }),
            PolygonsDrawn([] { mFont::DrawCenteredText("Q"); }));
  EXPECT_EQ(PolygonsDrawn([] { mFont::DrawCenteredText("\xC3\xBF"); }), 0);
}

TEST_F(FontText, MoreThan32767CharactersIsOverflowBeforeAnyDrawing) {
  EmptyLists();
  glLoadIdentity();
  mFont::DrawCenteredText(std::string(32767, 'A'));
  glLoadIdentity();
  glBegin(GL_POINTS);
  try {
    mFont::DrawCenteredText(std::string(32768, 'A'));
    ADD_FAILURE() << "no error for 32768 characters";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::Overflow);
  }
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Characters are counted, not bytes: 20000 two-byte characters are fine.
  std::string wide;
  for (int i = 0; i < 20000; ++i) wide += "\xC3\xA9";
  glLoadIdentity();
  EXPECT_NO_THROW(mFont::DrawCenteredText(wide));
}

}  // namespace
