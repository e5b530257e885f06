#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "scenes.h"

namespace gl11_testing {
namespace {

// Every probe starts from the same state: depth on, all else off, the
// camera at the origin looking along -z.
void Reset() {
  for (GLenum cap : {GLenum{GL_LIGHTING}, GLenum{GL_LIGHT1}, GLenum{GL_COLOR_MATERIAL},
                     GLenum{GL_TEXTURE_2D}, GLenum{GL_TEXTURE_GEN_S}, GLenum{GL_TEXTURE_GEN_T},
                     GLenum{GL_BLEND}})
    glDisable(cap);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50.0, static_cast<double>(kWidth) / kHeight, 0.5, 50.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A dome of triangles facing the eye, each corner with its own normal
// (given, as the world gives its one, after glBegin) and colour.
void Dome(float cx, float cy, float z, float r) {
  constexpr int kRings = 8, kSegments = 24;
  auto corner = [&](int ring, int seg) {
    const double a = M_PI / 2 * ring / kRings, b = 2 * M_PI * seg / kSegments;
    const float nx = static_cast<float>(std::sin(a) * std::cos(b));
    const float ny = static_cast<float>(std::sin(a) * std::sin(b));
    const float nz = static_cast<float>(std::cos(a));
    glNormal3f(nx, ny, nz);
    glColor3f(0.5f + 0.5f * nx, 0.5f + 0.5f * ny, 0.3f + 0.7f * nz);
    glVertex3f(cx + r * nx, cy + r * ny, z + r * nz);
  };
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      glBegin(GL_TRIANGLES);
      corner(ring, seg), corner(ring + 1, seg), corner(ring + 1, seg + 1);
      glEnd();
      glBegin(GL_TRIANGLES);
      corner(ring, seg), corner(ring + 1, seg + 1), corner(ring, seg + 1);
      glEnd();
    }
}

void Lit() {
  Reset();
  const float ambient[4] = {0.1f, 0.1f, 0.15f, 1}, diffuse[4] = {0.7f, 0.6f, 0.5f, 1};
  const float near[4] = {1.5f, 1.0f, -2.0f, 1}, far[4] = {-1, 1, 1, 0};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  // A positional light, then a directional one given under a turned
  // camera: positions are fixed under the matrix of the moment.
  glLightfv(GL_LIGHT1, GL_POSITION, near);
  Dome(-1.1f, 0, -5, 1);
  glRotatef(40, 0, 1, 0);
  glLightfv(GL_LIGHT1, GL_POSITION, far);
  glLoadIdentity();
  Dome(1.1f, 0, -5, 1);
  glDisable(GL_COLOR_MATERIAL);
  Dome(0, -1.6f, -6, 0.8f);  // the material's own grey
}

// A picture whose every texel differs, with rows that need padding.
std::vector<std::uint8_t> Picture(int w, int h) {
  const int stride = (3 * w + 3) / 4 * 4;
  std::vector<std::uint8_t> p(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* q = &p[static_cast<std::size_t>(y) * stride + 3 * x];
      q[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      q[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      q[2] = static_cast<std::uint8_t>(((x / 4 + y / 4) % 2) * 200 + 40);
    }
  return p;
}

void Textured(GLint minFilter, bool sphere) {
  Reset();
  static GLuint names[2] = {0, 0};
  if (names[0] == 0) {
    glGenTextures(2, names);
    // A side that is not a power of two (75 rounds to 64, 45 to 32) and
    // rows of 225 bytes under the default alignment of 4.
    const auto odd = Picture(75, 45);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 75, 45, GL_RGB, GL_UNSIGNED_BYTE, odd.data());
    const auto even = Picture(64, 64);
    glBindTexture(GL_TEXTURE_2D, names[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, even.data());
  }
  glBindTexture(GL_TEXTURE_2D, names[sphere ? 1 : 0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
  if (sphere) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    Dome(-1.1f, 0, -5, 1);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    Dome(1.1f, 0, -5, 1);
    return;
  }
  // A floor running away from the eye, so every level is sampled.
  glColor3f(1, 1, 1);
  const float corners[4][5] = {{-3, -1, -1, 0, 0}, {3, -1, -1, 8, 0}, {3, -1, -40, 8, 40},
                               {-3, -1, -40, 0, 40}};
  for (int t : {1, 2}) {
    glBegin(GL_TRIANGLES);
    for (int c : {0, t, t + 1}) {
      glTexCoord2fv(&corners[c][3]);
      glVertex3fv(corners[c]);
    }
    glEnd();
  }
}

// Lists called by byte through a base, drawing in the colour of the moment
// unless they set their own, and moving the matrix as glyph lists do.
void Lists() {
  Reset();
  static GLuint base = 0;
  if (base == 0) {
    base = glGenLists(3);
    glNewList(base, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0), glVertex3f(0.8f, 0, 0), glVertex3f(0.4f, 0.8f, 0);
    glEnd();
    glTranslatef(1, 0, 0);
    glEndList();
    glNewList(base + 1, GL_COMPILE);
    glColor3f(0.9f, 0.2f, 0.1f);
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0), glVertex3f(0.8f, 0, 0), glVertex3f(0.4f, -0.8f, 0);
    glEnd();
    glTranslatef(1, 0, 0);
    glEndList();
    // Outlines, as the font's line format makes them.
    glNewList(base + 2, GL_COMPILE);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0), glVertex3f(0.8f, 0.8f, 0), glVertex3f(0, 0.8f, 0), glVertex3f(0.8f, 0, 0);
    glEnd();
    glTranslatef(1, 0, 0);
    glEndList();
  }
  const GLubyte codes[] = {0, 1, 0, 2, 0};
  glTranslatef(-2.5f, 0.5f, -5);
  glColor3f(0.2f, 0.9f, 0.3f);
  glListBase(base);
  glCallLists(5, GL_UNSIGNED_BYTE, codes);
  // The base comes back with the attributes popped.
  glLoadIdentity();
  glTranslatef(-2.5f, -1.2f, -5);
  glColor3f(0.9f, 0.9f, 0.2f);
  glPushAttrib(GL_LIST_BIT);
  glListBase(base + 1);
  glCallLists(2, GL_UNSIGNED_BYTE, codes);
  glPopAttrib();
  glCallLists(1, GL_UNSIGNED_BYTE, codes);
}

// A list of triangles from interleaved colours, normals and positions, as
// the font's solids with white corners are made, drawn unlit and lit
// through the colour material: the colours are the corners' own, not the
// colour of the moment.
void ColouredCorners() {
  Reset();
  static GLuint list = 0;
  if (list == 0) {
    const float v[] = {
        // r g b a, normal, position
        1.0f, 0.2f, 0.1f, 1, 0, 0, 1, -1.5f, -0.8f, 0,  //
        0.1f, 1.0f, 0.2f, 1, 0, 0.6f, 0.8f, 0.5f, -0.8f, 0,  //
        0.2f, 0.1f, 1.0f, 1, 0.6f, 0, 0.8f, -0.5f, 0.8f, 0,  //
        1, 1, 1, 1, 0, 0, 1, 0.5f, -0.8f, 0,  //
        1, 1, 1, 1, 0, 0.6f, 0.8f, 1.5f, -0.8f, 0,  //
        1, 1, 1, 1, 0.6f, 0, 0.8f, 1.0f, 0.8f, 0,
    };
    list = glGenLists(1);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glNewList(list, GL_COMPILE);
    glInterleavedArrays(GL_C4F_N3F_V3F, 0, v);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEndList();
    glPopClientAttrib();
  }
  const GLubyte first = 0;
  glListBase(list);
  glColor3f(0.3f, 0.3f, 0.3f);
  glTranslatef(0, 0.9f, -5);
  glCallLists(1, GL_UNSIGNED_BYTE, &first);
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  const float light[4] = {0.5f, 1.0f, 2.0f, 0};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, light);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(0.3f, 0.3f, 0.3f);
  glTranslatef(0, -1.8f, 0);
  glCallLists(1, GL_UNSIGNED_BYTE, &first);
}

}  // namespace

void DrawProbes(const std::string& folder,
                const std::function<std::vector<std::uint8_t>()>& readBack) {
  const std::vector<std::pair<std::string, std::function<void()>>> probes = {
      {"probe_lit", Lit},
      {"probe_mipmaps", [] { Textured(GL_LINEAR_MIPMAP_NEAREST, false); }},
      {"probe_nearest", [] { Textured(GL_NEAREST, false); }},
      {"probe_sphere_map", [] { Textured(GL_LINEAR, true); }},
      {"probe_lists", Lists},
      {"probe_coloured_corners", ColouredCorners},
  };
  for (const auto& [name, draw] : probes) {
    draw();
    WritePpm(folder + "/" + name + ".ppm", readBack());
  }
}

}  // namespace gl11_testing
