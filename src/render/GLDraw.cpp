#include "render/GLDraw.h"

#include "gl11.h"

#include <cmath>
#include <cstddef>

#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "input/mKeyboard.h"
#include "render/material_draw.h"
#include "render/mFont.h"
#include "world/first_view.h"
#include "world/materials.h"
#include "world/textures.h"
#include "world/world.h"

namespace GLDraw {
namespace {

// Corners are sent straight from the packed record: position and texture
// coordinates each lie as consecutive floats.
using OGLUtils::WorldVertex;
static_assert(offsetof(WorldVertex, y) == offsetof(WorldVertex, x) + sizeof(float));
static_assert(offsetof(WorldVertex, z) == offsetof(WorldVertex, x) + 2 * sizeof(float));
static_assert(offsetof(WorldVertex, v) == offsetof(WorldVertex, u) + sizeof(float));

// A camera value as a single: too large, infinite or not a number ends the
// program rather than turning the view into nothing.
float CameraValue(double value) {
  if (!std::isfinite(value)) base::Raise(base::ErrorKind::Overflow, "camera");
  return base::Sng(value);
}

}  // namespace

void DrawTriangle(const OGLUtils::WorldTriangle& t) {
  const WorldVertex* c = t.Corners.data();
  glBegin(GL_TRIANGLES);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glTexCoord2fv(&c[0].u);
  glVertex3fv(&c[0].x);
  glTexCoord2fv(&c[1].u);
  glVertex3fv(&c[1].x);
  glTexCoord2fv(&c[2].u);
  glVertex3fv(&c[2].x);
  glEnd();
}

base::Bool16 RenderFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();

  const cDude& player = base::At(mGameSetup::Dudes, mDudes::PlayerDude);
  const cDudeType& type = base::At(mGameSetup::DudeTypes, player.DudeType);
  const float tx = CameraValue(-player.X);
  const float ty = CameraValue(-player.Y - static_cast<double>(type.Height));
  const float tz = CameraValue(-player.Z);
  glRotatef(player.XZBearing, 1.0f, 0.0f, 0.0f);
  glRotatef(CameraValue(360.0 - static_cast<double>(player.maBearing())), 0.0f, 1.0f, 0.0f);
  glTranslatef(tx, ty, tz);

  glBindTexture(GL_TEXTURE_2D, base::At(OGLUtils::TextureNames, OGLUtils::TextureFilter));
  glColor3f(1.0f, 1.0f, 1.0f);
  // Bounds are settled once, so the loop sends triangles and nothing else;
  // a count past the list fails at the first missing triangle, after the
  // ones before it were drawn.
  const auto& triangles = OGLUtils::WorldTriangles;
  const long long count = OGLUtils::TriangleCount;
  const long long present = static_cast<long long>(triangles.size());
  const long long drawn = count < present ? count : present;
  const OGLUtils::WorldTriangle* t = triangles.data();
  if (world_materials::Loaded.present)
    material_draw::DrawTriangles(t, drawn);
  else
    for (long long i = 0; i < drawn; ++i) DrawTriangle(t[i]);
  if (count > present) base::At(triangles, present);

  glBindTexture(GL_TEXTURE_2D,
                base::At(OGLUtils::TextureNames, static_cast<long long>(OGLUtils::TextureFilter) + 3));
  // On top of the camera: the title stands at a fixed point of the world.
  glTranslatef(FirstView::kTitleX, FirstView::kTitleY, FirstView::kTitleZ);
  glColor3f(1.0f, 1.0f, 1.0f);
  mFont::DrawCenteredText(FirstView::kTitleText);
  return base::True;
}

}  // namespace GLDraw
