/*
 * Draws one game frame in two ways from geometry gathered once. The constructor lays world corners
 * and then title glyphs in a single vertex list, which becomes a GL buffer; the title part is also
 * compiled into a display list, and the world corners are kept as plain floats. Draw uses the
 * buffer, DrawImmediate the floats and the list. Both start with Camera, which clears the picture
 * and resets the matrix, and both need the GL context of the constructor to be current.
 */
#include "vbo_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <stdexcept>

#include "dudes/mGameSetup.h"
#include "host/font/outline_font.h"
#include "input/mKeyboard.h"
#include "render/mFont.h"
#include "world/textures.h"
#include "world/world.h"

namespace bench {
namespace {

struct BufferCalls {
  PFNGLGENBUFFERSPROC gen = nullptr;
  PFNGLBINDBUFFERPROC bind = nullptr;
  PFNGLBUFFERDATAPROC data = nullptr;
  PFNGLDELETEBUFFERSPROC del = nullptr;
};

// Looks the entry points up on first use, so a GL context must be current by then. If one is
// missing the exception leaves the static unset, and the next call tries again.
const BufferCalls& Calls() {
  static BufferCalls c = [] {
    BufferCalls b;
    b.gen = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
    b.bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
    b.data = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
    b.del = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
    if (!b.gen || !b.bind || !b.data || !b.del)
      throw std::runtime_error("no vertex buffer objects in this GL");
    return b;
  }();
  return c;
}

}  // namespace

// The order matters: world vertices come first, so worldVertices_ is both the world's count and
// the index where the title starts. With 2 triangles the title begins at vertex 6.
VboScene::VboScene(const std::string& title) {
  std::vector<VboVertex> v;
  for (const auto& tri : OGLUtils::WorldTriangles)
    for (const auto& c : tri.Corners) {
      v.push_back({{0, 0, 1}, {c.u, c.v}, {c.x, c.y, c.z}});
      // A second copy without the normal, 5 floats per corner and so 15 per triangle, which
      // DrawImmediate steps through.
      corners_.insert(corners_.end(), {c.u, c.v, c.x, c.y, c.z});
    }
  worldVertices_ = v.size();

  const host::FontRequest font = mFont::TitleFont();
  float penX = 0, penY = 0;
  for (unsigned char code : mFont::ToAnsi(title)) {
    const host::font::GlyphMesh g = host::font::OutlineGlyph(font, code, 0.0f, 0.2f);
    const auto& np = g.normalsAndPositions;
    // Six floats make one vertex, normal first and then position; the bound leaves out an
    // incomplete group at the end. The pen offset moves positions only, as normals do not change
    // under a shift.
    for (std::size_t i = 0; i + 6 <= np.size(); i += 6)
      v.push_back({{np[i], np[i + 1], np[i + 2]}, {0, 0},
                   {np[i + 3] + penX, np[i + 4] + penY, np[i + 5]}});
    penX += g.metrics.gmfCellIncX;
    penY += g.metrics.gmfCellIncY;
    // The sum of the advances, used later to centre the title.
    titleWidth_ += g.metrics.gmfCellIncX;
  }
  titleVertices_ = v.size() - worldVertices_;

  // The list stores the vertex values while it is being compiled, so it does not depend on `v`
  // after the constructor.
  titleList_ = glGenLists(1);
  glNewList(titleList_, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (std::size_t i = worldVertices_; i < v.size(); ++i) {
    glNormal3fv(v[i].n);
    glTexCoord2fv(v[i].t);
    glVertex3fv(v[i].p);
  }
  glEnd();
  glEndList();

  const auto& gl = Calls();
  gl.gen(1, &buffer_);
  gl.bind(GL_ARRAY_BUFFER, buffer_);
  // glBufferData copies the vertices, so `v` may go away when the constructor ends.
  gl.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(VboVertex)), v.data(),
          GL_STATIC_DRAW);
  // Left bound, the buffer would turn the pointers of later client array calls into offsets.
  gl.bind(GL_ARRAY_BUFFER, 0);
}

VboScene::~VboScene() {
  glDeleteLists(titleList_, 1);
  Calls().del(1, &buffer_);
}

// The calls multiply the matrix in order, so a vertex is first shifted by the eye's position, then
// turned by the bearing, then tilted. A bearing of 25 becomes a turn of 335 degrees. The eye
// stands the type's Height above the player's Y.
void VboScene::Camera() const {
  const auto& player = mGameSetup::Dudes.at(0);
  const auto& type = mGameSetup::DudeTypes.at(static_cast<std::size_t>(player.DudeType));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glRotatef(player.XZBearing, 1, 0, 0);
  glRotatef(static_cast<float>(360.0 - player.maBearing()), 0, 1, 0);
  glTranslatef(static_cast<float>(-player.X), static_cast<float>(-player.Y - type.Height),
               static_cast<float>(-player.Z));
}

namespace {

// The buffer must be bound before the pointer calls, since each takes up the binding of that
// moment and reads its pointer as a byte offset. With 4-byte floats these are 0, 12 and 20 in a
// 32-byte vertex.
void Arrays(std::uint32_t buffer) {
  Calls().bind(GL_ARRAY_BUFFER, buffer);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  const auto* base = static_cast<const char*>(nullptr);
  glNormalPointer(GL_FLOAT, sizeof(VboVertex), base + offsetof(VboVertex, n));
  glTexCoordPointer(2, GL_FLOAT, sizeof(VboVertex), base + offsetof(VboVertex, t));
  glVertexPointer(3, GL_FLOAT, sizeof(VboVertex), base + offsetof(VboVertex, p));
}

void NoArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  Calls().bind(GL_ARRAY_BUFFER, 0);
}

}  // namespace

// The title's solids after the world, from the buffer (arrays bound).
void VboScene::Title() const {
  // Expects Camera's matrix and moves it on without restoring it, so it has to be drawn last. The
  // title's texture lies three places after the world's: filter 1 takes names 1 and 4.
  const int filter = OGLUtils::TextureFilter;
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames.at(static_cast<std::size_t>(filter + 3)));
  glTranslatef(1.7f, 1.2f, 1.3f);
  glColor3f(1, 1, 1);
  // Moves the text back by half its width: a width of 4 makes it run from x = -0.3 to 3.7.
  glTranslatef(static_cast<float>(-titleWidth_ / 2), 0, 0);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(worldVertices_),
               static_cast<GLsizei>(titleVertices_));
}

void VboScene::Draw() const {
  Camera();
  Arrays(buffer_);
  const int filter = OGLUtils::TextureFilter;
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames.at(static_cast<std::size_t>(filter)));
  glColor3f(1, 1, 1);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(worldVertices_));
  Title();
  NoArrays();
}

void VboScene::DrawImmediate() const {
  Camera();
  const int filter = OGLUtils::TextureFilter;
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames.at(static_cast<std::size_t>(filter)));
  glColor3f(1, 1, 1);
  const float* c = corners_.data();
  // Each corner is u, v and then x, y, z, so texture coordinates sit at 0, 5 and 10 and positions
  // at 2, 7 and 12.
  for (std::size_t i = 0, n = corners_.size(); i < n; i += 15, c += 15) {
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    glTexCoord2fv(c);
    glVertex3fv(c + 2);
    glTexCoord2fv(c + 5);
    glVertex3fv(c + 7);
    glTexCoord2fv(c + 10);
    glVertex3fv(c + 12);
    glEnd();
  }
  const int title = OGLUtils::TextureFilter + 3;
  glBindTexture(GL_TEXTURE_2D, OGLUtils::TextureNames.at(static_cast<std::size_t>(title)));
  glTranslatef(1.7f, 1.2f, 1.3f);
  glColor3f(1, 1, 1);
  glTranslatef(static_cast<float>(-titleWidth_ / 2), 0, 0);
  glCallList(titleList_);
}

}  // namespace bench
