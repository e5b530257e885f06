// The glyph builder against a real context: lists, metrics, the solid's
// geometry, pictures, and what it refuses.
#include "host/font/outline_font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "base/values.h"
#include "render/mFont.h"
#include "support/gl_context.h"

namespace {

using host::GLYPHMETRICSFLOAT;
using host::font::BuildOutlineFont;
using host::font::OutlineGlyph;

// Vertices GL would draw for `list` (feedback mode, nothing clipped away).
int FeedbackVertices(GLuint list) {
  // Room for 1,048,576 floats. A triangle takes 11 of them (token, corner count, three corners of
  // three coordinates), so about 95,000 triangles fit.
  std::vector<GLfloat> buffer(1 << 20);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  // The modelview stack is saved as well as the projection, because a glyph list ends by moving
  // the matrix on by its advance. The pops below undo that, so a caller's ModelviewX reading is
  // not disturbed by a count.
  glPushMatrix();
  glLoadIdentity();
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glCallList(list);
  // Leaving feedback mode is what yields the number of floats written, so the list has to be
  // called between the two glRenderMode calls.
  const GLint used = glRenderMode(GL_RENDER);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  int vertices = 0;
  // With GL_3D a polygon record is its token, its corner count n and n times x, y, z. The step is
  // therefore 2 + 3n floats, 11 for a triangle.
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLint>(buffer[i]);
    if (token == GL_POLYGON_TOKEN) {
      const int n = static_cast<int>(buffer[i + 1]);
      vertices += n;
      i += 2 + 3 * n;
    } else {
      // The length of a record of another kind is not worked out here, so the walk cannot step
      // over it and stops after reporting the failure.
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
  }
  return vertices;
}

// GL stores matrices column by column, so element 12 is the x translation. Starting from the
// identity, it reads back how far the lists called since then have moved the pen.
float ModelviewX() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return m[12];
}

// One triangle of a mesh: `n` is its normal and `p[corner][axis]` its corners, in em units.
struct Tri {
  float n[3];
  float p[3][3];
};

// Splits the flat array into triangles of 18 floats: three corners, each a normal followed by a
// position. Corner c's position starts at offset 6c + 3, so the y of the last corner is at 16. The
// normal is taken from the first corner alone, and a tail shorter than 18 floats is dropped.
std::vector<Tri> Triangles(const host::font::GlyphMesh& mesh) {
  std::vector<Tri> out;
  const auto& v = mesh.normalsAndPositions;
  for (std::size_t i = 0; i + 18 <= v.size(); i += 18) {
    Tri t{};
    for (int k = 0; k < 3; ++k) t.n[k] = v[i + k];
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) t.p[c][k] = v[i + 6 * c + 3 + k];
    out.push_back(t);
  }
  return out;
}

// Half the cross product of two edges in the x-y plane, z ignored. It is positive when the corners
// run counter-clockwise seen from +z: (0,0), (1,0), (0,1) gives 0.5, and swapping two corners
// gives -0.5.
double SignedArea(const Tri& t) {
  return 0.5 * ((t.p[1][0] - t.p[0][0]) * (t.p[2][1] - t.p[0][1]) -
                (t.p[2][0] - t.p[0][0]) * (t.p[1][1] - t.p[0][1]));
}

// A point is inside a triangle when it lies on or to the left of its three edges. This only holds
// for counter-clockwise triangles, which is why the solid's test also checks the winding of the
// front faces it passes in.
bool InFront(const std::vector<Tri>& front, double x, double y) {
  for (const auto& t : front) {
    double s[3];
    for (int e = 0; e < 3; ++e) {
      const float* a = t.p[e];
      const float* b = t.p[(e + 1) % 3];
      s[e] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    }
    if (s[0] >= 0 && s[1] >= 0 && s[2] >= 0) return true;
  }
  return false;
}

// GoogleTest constructs the fixture anew for each test, so list names, matrices and enabled states
// set by one test do not reach the next.
class FontBuilder : public ::testing::Test {
 protected:
  testing_support::OffscreenGL gl;
};

// First code 0 with count 255 fills lists base to base + 254, so base + 255 is reserved but must
// stay empty. The metrics are then held against what the lists do when called.
TEST_F(FontBuilder, BuildsCodesZeroTo254WithAdvancesInEmUnits) {
  const GLuint base = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> metrics(255);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             metrics.data()),
            1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glLoadIdentity();
  EXPECT_EQ(FeedbackVertices(base + 255), 0) << "list 255 is not built";
  glCallList(base + 255);
  EXPECT_EQ(ModelviewX(), 0.0f);

  // A bold sans face: the letters of the title are a fraction of an em wide,
  // wider than the space, and side by side they sum to their advances.
  for (unsigned char c : std::string("Quorvale")) {
    EXPECT_GT(metrics[c].gmfCellIncX, 0.3f) << c;
    EXPECT_LT(metrics[c].gmfCellIncX, 1.0f) << c;
    EXPECT_FLOAT_EQ(metrics[c].gmfCellIncY, 0.0f);
    EXPECT_GT(metrics[c].gmfBlackBoxX, 0.0f) << c;
    EXPECT_GT(metrics[c].gmfBlackBoxY, 0.0f) << c;
    // A letter's ink may overhang its advance slightly, hence the tolerance of a tenth of an em.
    EXPECT_LE(metrics[c].gmfBlackBoxX, metrics[c].gmfCellIncX + 0.1f) << c;
  }
  EXPECT_GT(metrics['W'].gmfCellIncX, metrics['l'].gmfCellIncX);
  EXPECT_GT(metrics[' '].gmfCellIncX, 0.2f);
  // A space has an advance but no outline, so its box is empty while the pen still moves.
  EXPECT_FLOAT_EQ(metrics[' '].gmfBlackBoxX, 0.0f);
  // The baseline sits at y = 0: 'Q' reaches up towards the cap height and
  // its tail below the baseline.
  EXPECT_GT(metrics['Q'].gmfptGlyphOriginY, 0.6f);
  // The glyph origin's y is the top of the black box, so subtracting the box height gives its
  // bottom edge; below zero means below the baseline.
  EXPECT_LT(metrics['Q'].gmfptGlyphOriginY - metrics['Q'].gmfBlackBoxY, 0.0f);

  // Each list draws its solid and then moves on by its own advance.
  for (unsigned char c : std::string("Qo l")) {
    // The lists multiply onto the current matrix, so without a reset the advances of the letters
    // would add up.
    glLoadIdentity();
    glCallList(base + c);
    EXPECT_NEAR(ModelviewX(), metrics[c].gmfCellIncX, 1e-6) << c;
  }
  glLoadIdentity();
  EXPECT_GT(FeedbackVertices(base + 'Q'), 100);
  EXPECT_EQ(FeedbackVertices(base + ' '), 0);
}

// List and metrics entry i belong to code first + i, not to the code itself. Starting at 'W' (87)
// with count 3, entry 1 is 'X' (88) and must match entry 88 of the full build.
TEST_F(FontBuilder, MetricsLandAtTheirIndexForALaterFirstCode) {
  const GLuint base = glGenLists(3);
  std::vector<GLYPHMETRICSFLOAT> all(255), some(3);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, glGenLists(255), 0, 0.2f,
                             host::WGL_FONT_POLYGONS, all.data()),
            1);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 'W', 3, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             some.data()),
            1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(some[i].gmfCellIncX, all['W' + i].gmfCellIncX) << i;
    glLoadIdentity();
    glCallList(base + i);
    EXPECT_NEAR(ModelviewX(), all['W' + i].gmfCellIncX, 1e-6);
  }
}

TEST_F(FontBuilder, BytesGoThroughWindows1252) {
  std::vector<GLYPHMETRICSFLOAT> m(256);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, glGenLists(255), 0, 0.2f,
                             host::WGL_FONT_POLYGONS, m.data()),
            1);
  // 0x80 is the euro sign and 0x8A the S with caron: a Latin-1 reading
  // would give control characters with no outline at all.
  EXPECT_GT(m[0x80].gmfBlackBoxX, 0.3f);
  // The accented capital keeps the advance of its base letter, so equal advances show that the
  // byte reached the right character.
  EXPECT_FLOAT_EQ(m[0x8A].gmfCellIncX, m['S'].gmfCellIncX);
  EXPECT_FLOAT_EQ(m[0xC9].gmfCellIncX, m['E'].gmfCellIncX);  // E acute
  EXPECT_GT(m[0x8A].gmfptGlyphOriginY, m['S'].gmfptGlyphOriginY);  // the caron
}

// Works on the mesh itself rather than on drawn lists. A first pass sorts triangles by normal into
// front (z = 1), back (z = -1) and sides (z = 0) and adds up the face areas; a second pass
// rebuilds the area from the side edges and probes which way they face. The second needs the
// complete front face, so the passes cannot be merged.
TEST_F(FontBuilder, SolidHasFacesAtZeroAndMinusExtrusionAndOutwardSides) {
  for (unsigned char code : std::string("Qoa8%")) {
    const auto mesh = OutlineGlyph(mFont::TitleFont(), code, 0, 0.2f);
    const auto tris = Triangles(mesh);
    ASSERT_FALSE(tris.empty());
    std::vector<Tri> front;
    double frontArea = 0, backArea = 0, contourArea = 0;
    int sides = 0, outward = 0, pointingIn = 0;
    for (const auto& t : tris) {
      const double len = std::hypot(t.n[0], t.n[1], t.n[2]);
      ASSERT_NEAR(len, 1.0, 1e-5);
      if (t.n[2] == 1.0f) {
        for (const auto& p : t.p) ASSERT_EQ(p[2], 0.0f);
        EXPECT_GE(SignedArea(t), 0) << "front faces wind counter-clockwise from +z";
        frontArea += SignedArea(t);
        front.push_back(t);
      } else if (t.n[2] == -1.0f) {
        for (const auto& p : t.p) ASSERT_FLOAT_EQ(p[2], -0.2f);
        EXPECT_LE(SignedArea(t), 0) << "back faces wind counter-clockwise from -z";
        // Back triangles run clockwise seen from +z, so their signed area is negative and
        // subtracting it gives a positive total.
        backArea -= SignedArea(t);
      } else {
        ASSERT_EQ(t.n[2], 0.0f);
        for (const auto& p : t.p) ASSERT_TRUE(p[2] == 0.0f || std::fabs(p[2] + 0.2f) < 1e-6f);
        ++sides;
      }
    }
    // Each edge's band has one triangle with two corners on the front face:
    // that is the edge. Step a little along its normal: out of the letter;
    // a little against it: into it.
    for (const auto& t : tris) {
      if (t.n[2] != 0.0f) continue;
      std::vector<const float*> onFront;
      for (const auto& p : t.p)
        if (p[2] == 0.0f) onFront.push_back(p);
      // The band's other triangle has a single corner on the front face. Skipping it counts each
      // edge once.
      if (onFront.size() != 2) continue;
      const double ax = onFront[0][0], ay = onFront[0][1];
      const double bx = onFront[1][0], by = onFront[1][1];
      // Green's theorem, each edge taken with the fill on its left.
      const bool fillLeft = t.n[0] * (by - ay) - t.n[1] * (bx - ax) > 0;
      // Each edge adds half of ax·by - bx·ay. On a unit square the right edge (1,0) to (1,1) has
      // normal (1,0), so the fill is on its left and it adds 0.5. Listed the other way round, the
      // cross term is -1 and the sign flips, giving 0.5 again. Edges round a hole come out the
      // opposite way and subtract the hole.
      contourArea += (fillLeft ? 0.5 : -0.5) * (ax * by - bx * ay);
      // Very short edges still count towards the area above but are not probed, as the 0.002 step
      // has to stay small beside the edge.
      if (std::hypot(bx - ax, by - ay) < 0.01) continue;
      const double mx = (ax + bx) / 2, my = (ay + by) / 2, e = 0.002;
      ++outward;
      if (InFront(front, mx + e * t.n[0], my + e * t.n[1])) ++pointingIn;
      if (!InFront(front, mx - e * t.n[0], my - e * t.n[1])) ++pointingIn;
    }
    EXPECT_EQ(pointingIn, 0) << code << ": side normals that do not face out";
    // Makes sure that enough edges were probed for the zero count above to mean something.
    EXPECT_GT(outward, 4) << code;
    // Side triangles come in pairs, two to an edge's band.
    EXPECT_EQ(sides % 2, 0);
    // Holes ('o', 'a', '8', '%') are left open: the filled area equals the
    // area the contours enclose, and the back face mirrors the front.
    EXPECT_NEAR(frontArea, contourArea, 1e-4) << code;
    EXPECT_NEAR(backArea, frontArea, 1e-5) << code;
    // Two empty faces would agree as well, so the letter must also have a real area.
    EXPECT_GT(frontArea, 0.05) << code;
  }
}

// The deviation is how far the flattened outline may stray from the curve, so a larger one needs
// fewer points. Zero asks for the finest outline and must beat 0.005. The advance does not depend
// on it.
TEST_F(FontBuilder, FinerDeviationGivesMorePointsAndZeroIsTheFinest) {
  const auto fine = OutlineGlyph(mFont::TitleFont(), 'O', 0, 0.2f);
  const auto coarse = OutlineGlyph(mFont::TitleFont(), 'O', 0.05f, 0.2f);
  const auto medium = OutlineGlyph(mFont::TitleFont(), 'O', 0.005f, 0.2f);
  EXPECT_LT(coarse.normalsAndPositions.size(), medium.normalsAndPositions.size());
  EXPECT_LT(medium.normalsAndPositions.size(), fine.normalsAndPositions.size());
  EXPECT_FLOAT_EQ(coarse.metrics.gmfCellIncX, fine.metrics.gmfCellIncX);
  // An absurdly small deviation is capped rather than asking for millions.
  const auto tiny = OutlineGlyph(mFont::TitleFont(), 'O', 1e-30f, 0.2f);
  // Ten million floats at 18 to a triangle is about 555,000 triangles.
  EXPECT_LT(tiny.normalsAndPositions.size(), 10 * 1000 * 1000u);
}

TEST_F(FontBuilder, ZeroExtrusionIsAFlatFrontFace) {
  for (const auto& t : Triangles(OutlineGlyph(mFont::TitleFont(), 'Q', 0, 0))) {
    EXPECT_EQ(t.n[2], 1.0f);
    for (const auto& p : t.p) EXPECT_EQ(p[2], 0.0f);
  }
}

// A refusal must return 0 and leave the lists untouched. The cases share one block of lists, so
// anything built by mistake would show as movement in the check after it.
TEST_F(FontBuilder, RefusesWhatThePlatformCallRefuses) {
  struct Case {
    const char* what;
    // 200 + 57 is 257, one past the 256 byte codes. 1 + 0xFFFFFFFF wraps to 0 in 32 bits, so a
    // range check on the plain sum would let it through.
    std::uint32_t first, count;
    // A NaN compares false with everything, so a test for "less than zero" alone would not catch
    // the not-a-number extrusion.
    float deviation, extrusion;
    int format;
  } cases[] = {
      {"codes past 255", 200, 57, 0, 0.2f, host::WGL_FONT_POLYGONS},
      {"count wraps around", 1, 0xFFFFFFFFu, 0, 0.2f, host::WGL_FONT_POLYGONS},
      {"negative deviation", 0, 10, -0.1f, 0.2f, host::WGL_FONT_POLYGONS},
      {"negative extrusion", 0, 10, 0, -0.2f, host::WGL_FONT_POLYGONS},
      {"extrusion not a number", 0, 10, 0, std::nanf(""), host::WGL_FONT_POLYGONS},
      {"unknown format", 0, 10, 0, 0.2f, 7},
      {"white corners on lines", 0, 10, 0, 0.2f, host::WGL_FONT_LINES | host::kFontWhiteCorners},
  };
  const GLuint base = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> m(256);
  for (const auto& c : cases) {
    EXPECT_EQ(BuildOutlineFont(mFont::TitleFont(), c.first, c.count, base, c.deviation, c.extrusion,
                               c.format, m.data()),
              0)
        << c.what;
    // Nothing was built: the first list neither draws nor moves.
    glLoadIdentity();
    glCallList(base);
    EXPECT_EQ(ModelviewX(), 0.0f) << c.what;
  }
  // The whole byte range is fine, and metrics may be left out.
  EXPECT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 256, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             nullptr),
            1);
  glLoadIdentity();
  glCallList(base + 255);
  EXPECT_GT(ModelviewX(), 0.0f) << "code 255 is y with diaeresis";
}

TEST_F(FontBuilder, LinesFormatDrawsTheContours) {
  const GLuint base = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> m(256);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 'o', 1, base, 0, 0.2f, host::WGL_FONT_LINES,
                             m.data()),
            1);
  // No matrices are set here: the new context's identity gives a view of ±1 on each axis, which
  // holds an 'o' less than an em wide.
  std::vector<GLfloat> buffer(1 << 18);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glCallList(base);
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_GT(used, 0);
  // A line record is its token and two corners of three floats, 7 in all. A polygon token would
  // fail the assertion, so this also shows that no filled faces were made.
  for (GLint i = 0; i < used; i += 7) {
    const auto token = static_cast<GLint>(buffer[i]);
    ASSERT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
  }
}

// Draws `text` with lists from `base` face-on, flat and unlit in black on
// white, scaled so one em is `em` pixels, starting at pixel (x, y).
void DrawFlat(GLuint base, const std::string& text, float em, float x, float y, int w, int h) {
  // Viewport and projection have the same size, so one unit is one pixel. The depth range of ±100
  // leaves room for the solid: at 200 pixels to the em, an extrusion of 0.2 reaches back 40.
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, 0, h, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(0, 0, 0);
  glTranslatef(x, y, 0);
  glScalef(em, em, em);
  // The base is added to each byte of the text, so 'o' (111) calls list base + 111. Each list's
  // own advance places the next letter.
  glListBase(base);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

TEST_F(FontBuilder, PictureOfTheLettersShowsStrokesAndOpenHoles) {
  const GLuint base = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> m(256);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             m.data()),
            1);
  const float em = 200;
  DrawFlat(base, "o", em, 40, 120, gl.Width(), gl.Height());
  const auto rgb = gl.ReadPixels();
  const auto& o = m['o'];
  // Pixel (x, y) from the top for a point of the glyph in em units.
  auto at = [&](double ex, double ey) {
    // GL counts rows from the bottom and PixelAt from the top, hence the flip. The glyph point
    // (0.1, 0.25) lands at x = 40 + 20 = 60, and 120 + 50 = 170 rows up from the bottom.
    return gl.PixelAt(rgb, static_cast<int>(40 + ex * em),
                      gl.Height() - 1 - static_cast<int>(120 + ey * em));
  };
  const double midY = o.gmfptGlyphOriginY - o.gmfBlackBoxY / 2;
  const double left = o.gmfptGlyphOriginX, width = o.gmfBlackBoxX;
  EXPECT_EQ(at(left + width / 2, midY), 0xFFFFFFu) << "the hole of 'o' stays open";
  // A tenth of the width in from either side falls within the stroke, while the middle falls in
  // the hole.
  EXPECT_EQ(at(left + width * 0.1, midY), 0x000000u) << "left stroke";
  EXPECT_EQ(at(left + width * 0.9, midY), 0x000000u) << "right stroke";
  EXPECT_EQ(at(left - 0.05, midY), 0xFFFFFFu) << "outside";
}

TEST_F(FontBuilder, PictureOfTheTitleAsLitSolids) {
  const GLuint base = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> m(256);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             m.data()),
            1);
  // The sum of the advances is the title's length, used below to centre it.
  double width = 0;
  for (unsigned char c : std::string("Quorvale")) width += m[c].gmfCellIncX;
  // Seen from above and to the left, lit, so the sides show beside the
  // fronts.
  glViewport(0, 0, gl.Width(), gl.Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The vertical bounds are scaled by height over width, so the letters are not stretched. At 6
  // units away, the view is 6 units wide.
  glFrustum(-0.05, 0.05, -0.05 * gl.Height() / gl.Width(), 0.05 * gl.Height() / gl.Width(), 0.1,
            100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  const GLfloat light[] = {-1, 2, 3, 0};
  // The fourth component 0 makes this a directional light. GL transforms it by the modelview
  // matrix current at this call, so it is set while that is still the identity; after the
  // rotations it would turn with the title.
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glColor3f(0.9f, 0.3f, 0.1f);
  glTranslatef(0, 0, -6);
  glRotatef(25, 1, 0, 0);
  glRotatef(30, 0, 1, 0);
  // The last transform applies to the letters first: they are centred, turned about y, tilted
  // about x and only then pushed back, so the title turns about its middle.
  glTranslatef(static_cast<float>(-width / 2), -0.35f, 0);
  const std::string title = "Quorvale";
  glListBase(base);
  glCallLists(static_cast<GLsizei>(title.size()), GL_UNSIGNED_BYTE, title.data());
  const auto rgb = gl.ReadPixels();
  int lit = 0, shades = 0;
  std::vector<bool> seen(256, false);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] == 255 && rgb[i + 1] == 255 && rgb[i + 2] == 255) continue;
    ++lit;
    // Distinct red values stand for distinct shades.
    if (!seen[rgb[i]]) seen[rgb[i]] = true, ++shades;
  }
  EXPECT_GT(lit, gl.Width() * gl.Height() / 20) << "the title covers a good part of the frame";
  EXPECT_GT(shades, 4) << "front, sides and curves catch the light differently";
  // QUORVALE_PICTURES names the folder for the picture; when unset, it goes to the working
  // directory.
  const char* dir = std::getenv("QUORVALE_PICTURES");
  gl.SaveBmp((std::filesystem::path(dir ? dir : ".") / "font_title_solid.bmp").string());
}

// Solids that carry white at their corners draw the title, in white, as
// the plain ones do: unlit or lit through the colour material, with the
// title's generated picture coordinates or without a picture.
TEST_F(FontBuilder, WhiteCornersDrawTheTitleInWhiteAsThePlainSolids) {
  // Both sets are built from the same font and settings and differ only in the white-corners flag,
  // so their frames must match byte for byte.
  const GLuint plain = glGenLists(256), white = glGenLists(256);
  std::vector<GLYPHMETRICSFLOAT> m(256);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, plain, 0, 0.2f, host::WGL_FONT_POLYGONS,
                             m.data()),
            1);
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, white, 0, 0.2f,
                             host::WGL_FONT_POLYGONS | host::kFontWhiteCorners, m.data()),
            1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::uint8_t checks[] = {250, 20, 20, 20, 250, 20, 20, 20, 250, 200, 200, 40};
  // Rows of this 2 x 2 picture are 6 bytes. At the default alignment of 4, GL would look for the
  // second row at byte 8 and read past the 12 bytes given.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, checks);
  // The default minifying filter expects mipmaps; with only level 0 loaded the texture would be
  // incomplete and not applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // With the default planes, s is the vertex's x and t its y, so the lists need no picture
  // coordinates of their own.
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glViewport(0, 0, gl.Width(), gl.Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.05, 0.05, -0.04, 0.04, 0.1, 100);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  const std::string title = "Quorvale";
  auto draw = [&](GLuint base) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(-1.8f, -0.3f, -5);
    glRotatef(20, 0, 1, 0);
    // The plain solids take their colour from here.
    glColor3f(1, 1, 1);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(title.size()), GL_UNSIGNED_BYTE, title.data());
    GLfloat after[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, after);
    EXPECT_EQ(after[0] + after[1] + after[2], 3.0f) << "the colour after the title is white";
    return gl.ReadPixels();
  };
  // Bit 0 switches lighting and bit 1 the picture: state 2 is unlit with the picture, state 3 has
  // both.
  for (int state = 0; state < 4; ++state) {
    SCOPED_TRACE("lit " + std::to_string(state & 1) + " picture " + std::to_string(state >> 1));
    (state & 1 ? glEnable : glDisable)(GL_LIGHTING);
    for (GLenum cap : {GLenum{GL_TEXTURE_2D}, GLenum{GL_TEXTURE_GEN_S}, GLenum{GL_TEXTURE_GEN_T}})
      (state & 2 ? glEnable : glDisable)(cap);
    const auto expected = draw(plain);
    int drawn = 0;
    for (std::size_t i = 0; i < expected.size(); i += 3)
      drawn += expected[i] != 51 || expected[i + 1] != 76 || expected[i + 2] != 102;
    // Two blank frames would be equal too, so the title has to be visible before the comparison
    // counts.
    EXPECT_GT(drawn, gl.Width() * gl.Height() / 50) << "the title is in view";
    EXPECT_EQ(draw(white), expected);
  }
}

// Builds the same glyphs in two contexts and requires identical metrics. The times are only
// printed, so a slow machine cannot fail the test.
TEST_F(FontBuilder, ReplaysIntoANewContextAndPrintsTheCost) {
  using Clock = std::chrono::steady_clock;
  std::vector<GLYPHMETRICSFLOAT> first(255), again(255);
  const auto t0 = Clock::now();
  ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, glGenLists(256), 0, 0.2f,
                             host::WGL_FONT_POLYGONS, first.data()),
            1);
  const auto t1 = Clock::now();
  std::cout << "[ cost     ] first build of 255 glyph lists (tessellating): "
            << std::chrono::duration<double, std::milli>(t1 - t0).count() << " ms\n";
  {
    testing_support::OffscreenGL other(64, 64);
    const GLuint base = glGenLists(256);
    const auto t2 = Clock::now();
    ASSERT_EQ(BuildOutlineFont(mFont::TitleFont(), 0, 255, base, 0, 0.2f, host::WGL_FONT_POLYGONS,
                               again.data()),
              1);
    const auto t3 = Clock::now();
    std::cout << "[ cost     ] build into a new context (replay): "
              << std::chrono::duration<double, std::milli>(t3 - t2).count() << " ms\n";
    // Lists belong to their context, so these solids can only come from the second build.
    EXPECT_GT(FeedbackVertices(base + 'Q'), 100) << "the new context's lists hold the solids";
  }
  for (int c = 0; c < 255; ++c)
    EXPECT_EQ(std::memcmp(&first[c], &again[c], sizeof first[c]), 0) << c;
}

// Needs no GL context, since only the font lookup runs, so it stands outside the fixture.
TEST(FontBuilderWithoutFonts, NoFontFileIsAnErrorNamingTheRequest) {
  // A font configuration that lists no font directory at all.
  const auto dir = std::filesystem::temp_directory_path() / "quorvale-nofonts";
  std::filesystem::create_directories(dir);
  const auto conf = dir / "fonts.conf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the lookup reads it.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                      << "</cachedir></fontconfig>\n";
  // Set before the lookup, because fontconfig consults this variable when it loads its
  // configuration.
  setenv("FONTCONFIG_FILE", conf.string().c_str(), 1);
  try {
    host::font::FindFontFile(mFont::TitleFont());
    FAIL() << "a font was found with no fonts configured";
  } catch (const base::RuntimeError& e) {
    EXPECT_TRUE(e.Kind() == base::ErrorKind::FileNotFound ||
                e.Kind() == base::ErrorKind::InternalError);
    // The message has to name the requested face and weight, so a user can tell which font is
    // missing.
    EXPECT_NE(std::string(e.Detail()).find("\"Verdana\" bold"), std::string::npos) << e.Detail();
  }
}

}  // namespace
