#include "render/material_draw.h"

#include "gl11.h"

#include <algorithm>

#include "base/values.h"
#include "input/mKeyboard.h"
#include "render/GLDraw.h"
#include "world/materials.h"
#include "world/texture_images.h"
#include "world/textures.h"

namespace material_draw {
namespace {

using world_materials::Look;
using world_materials::Run;

using GLDraw::DrawTriangle;

// The two below draw only in a frame with corner colours, and take the
// normal it set once: the world's own (0, 0, 1), not sent with each corner.
void Coloured(const OGLUtils::WorldTriangle& t, const std::uint8_t* rgb) {
  const OGLUtils::WorldVertex* c = t.Corners.data();
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) {
    glColor3f(rgb[3 * i] / 255.0f, rgb[3 * i + 1] / 255.0f, rgb[3 * i + 2] / 255.0f);
    glVertex3fv(&c[i].x);
  }
  glEnd();
}

// A triangle with its picture coordinates, its one colour at each corner.
void Tinted(const OGLUtils::WorldTriangle& t, float r, float g, float b) {
  const OGLUtils::WorldVertex* c = t.Corners.data();
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) {
    glColor3f(r, g, b);
    glTexCoord2fv(&c[i].u);
    glVertex3fv(&c[i].x);
  }
  glEnd();
}

// Triangles first .. end-1 in one colour: set once, or in a frame with
// corner colours given at every corner.
void InColour(const OGLUtils::WorldTriangle* t, long long first, long long end, float r, float g,
              float b, bool atCorners) {
  if (first >= end) return;
  if (atCorners) {
    for (long long i = first; i < end; ++i) Tinted(t[i], r, g, b);
    return;
  }
  glColor3f(r, g, b);
  for (long long i = first; i < end; ++i) DrawTriangle(t[i]);
}

void DrawRun(const Run& run, const OGLUtils::WorldTriangle* t, long long end, bool atCorners) {
  const long long first = run.first;
  switch (run.look) {
    case Look::Picture:
      world_materials::BindSlot(run.picture, OGLUtils::TextureFilter);
      InColour(t, first, end, 1.0f, 1.0f, 1.0f, atCorners);
      break;
    case Look::Colour:
      world_materials::BindWhite();
      InColour(t, first, end, run.colour[0] / 255.0f, run.colour[1] / 255.0f,
               run.colour[2] / 255.0f, atCorners);
      break;
    case Look::Corners: {
      world_materials::BindWhite();
      const std::uint8_t* rgb = world_materials::Loaded.corners.data() + run.corners;
      for (long long i = first; i < end; ++i, rgb += 9) Coloured(t[i], rgb);
      break;
    }
  }
}

// Back to the state the world's own triangles are drawn in, set in the
// order the world's drawing sets it, so that the triangles between runs
// and after them are drawn as in a world without looks.
void BackToTheWorld() {
  if (OGLUtils::TextureGenOn) {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
  glBindTexture(GL_TEXTURE_2D,
                base::At(OGLUtils::TextureNames, static_cast<long long>(OGLUtils::TextureFilter)));
  glColor3f(1.0f, 1.0f, 1.0f);
}

}  // namespace

bool ColoursAtCorners() {
  return world_materials::Loaded.present && !world_materials::Loaded.corners.empty();
}

// The title's generated coordinates are turned off once for each stretch
// of runs that follow one another, not at each run: runs of colours sample
// a texture of one white texel, where neither the coordinates nor their
// generation change a pixel, so pictures and colours are drawn in one
// state but for the texture bound. A software renderer (llvmpipe) builds
// its shaders for each set of state it draws in, and the first frame pays
// for every one of them; runs drawn alike share one.
void DrawTriangles(const OGLUtils::WorldTriangle* t, long long count) {
  const bool atCorners = ColoursAtCorners();
  if (atCorners) glNormal3f(0.0f, 0.0f, 1.0f);  // the title's solids leave their own
  long long at = 0;
  bool inRuns = false;
  for (const Run& run : world_materials::Loaded.runs) {
    if (run.first >= count) break;
    if (at < run.first && inRuns) {
      BackToTheWorld();
      inRuns = false;
    }
    InColour(t, at, run.first, 1.0f, 1.0f, 1.0f, atCorners);  // the world's own
    at = run.first;
    if (!inRuns) {
      // The pictures are laid on by the model's own coordinates, not the
      // ones the title's picture has generated.
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      inRuns = true;
    }
    const long long end = std::min<long long>(count, static_cast<long long>(run.first) + run.count);
    DrawRun(run, t, end, atCorners);
    at = end;
  }
  if (inRuns) BackToTheWorld();
  InColour(t, at, count, 1.0f, 1.0f, 1.0f, atCorners);
}

}  // namespace material_draw
