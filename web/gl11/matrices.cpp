/*
 * Builds and combines the matrices that place vertices and normals, and applies the matrix calls
 * to whichever of three matrices is selected. Translations and rotations are built whole and
 * handed to MultMatrix, which stores them in the list being compiled or multiplies them into the
 * selected matrix. In a 4 x 4 matrix, element (row, col) sits at col * 4 + row. A change to a live
 * matrix is preceded by FlushPending(), since vertices already given belong under the old one.
 */
#include <cmath>

#include "context.h"

namespace gl11 {

Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product is built in an array of its own, so a caller may assign it over `a`, as MultMatrix
// does.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix p;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      p[col * 4 + row] = a[row] * b[col * 4] + a[4 + row] * b[col * 4 + 1] +
                         a[8 + row] * b[col * 4 + 2] + a[12 + row] * b[col * 4 + 3];
  return p;
}

std::array<float, 4> Transform(const Matrix& a, const std::array<float, 4>& v) {
  std::array<float, 4> r;
  for (int row = 0; row < 4; ++row)
    r[row] = a[row] * v[0] + a[4 + row] * v[1] + a[8 + row] * v[2] + a[12 + row] * v[3];
  return r;
}

std::array<float, 9> NormalMatrix(const Matrix& m) {
  // Cofactors of the upper 3 x 3 over its determinant: the inverse
  // transpose, worked in double.
  auto e = [&](int row, int col) { return static_cast<double>(m[col * 4 + row]); };
  double c[3][3];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      // Taking the next two indices in a cycle gives each cofactor its sign without a separate
      // factor: for r = 1 the rows are 2 and then 0.
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
      c[r][k] = e(r1, k1) * e(r2, k2) - e(r1, k2) * e(r2, k1);
    }
  const double det = e(0, 0) * c[0][0] + e(0, 1) * c[0][1] + e(0, 2) * c[0][2];
  std::array<float, 9> n{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A matrix that flattens space has no inverse, so normals then pass through unchanged.
  if (det == 0) return n;
  // A modelview that doubles x has c[0][0] = 1 and det = 2, so normals are halved in x.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) n[k * 3 + r] = static_cast<float>(c[r][k] / det);
  return n;
}

Matrix Translation(float x, float y, float z) {
  Matrix t = Identity();
  t[12] = x;
  t[13] = y;
  t[14] = z;
  return t;
}

Matrix Rotation(float degrees, float x, float y, float z) {
  const double radians = degrees * M_PI / 180.0;
  const float s = static_cast<float>(std::sin(radians));
  const float c = static_cast<float>(std::cos(radians));
  Matrix r = Identity();
  // About one axis the terms that should be 0 and 1 are kept exact.
  if (y == 0 && z == 0 && x != 0) {
    // Only the sign of x counts here, not its length: turning about -x is turning the other way
    // about x, which flips the sine alone.
    const float sx = x > 0 ? s : -s;
    r[5] = c, r[10] = c, r[6] = sx, r[9] = -sx;
    return r;
  }
  if (x == 0 && z == 0 && y != 0) {
    const float sy = y > 0 ? s : -s;
    r[0] = c, r[10] = c, r[8] = sy, r[2] = -sy;
    return r;
  }
  if (x == 0 && y == 0 && z != 0) {
    const float sz = z > 0 ? s : -s;
    // At 90 degrees about +z, r[1] is 1 and r[4] is -1, so the x axis lands on the y axis.
    r[0] = c, r[5] = c, r[1] = sz, r[4] = -sz;
    return r;
  }
  const float length = std::sqrt(x * x + y * y + z * z);
  // No axis, no turn: this also keeps the division below from dividing by zero.
  if (length == 0) return r;
  x /= length, y /= length, z /= length;
  const float k = 1 - c;
  r[0] = x * x * k + c, r[4] = x * y * k - z * s, r[8] = x * z * k + y * s;
  r[1] = y * x * k + z * s, r[5] = y * y * k + c, r[9] = y * z * k - x * s;
  r[2] = x * z * k - y * s, r[6] = y * z * k + x * s, r[10] = z * z * k + c;
  return r;
}

Matrix& CurrentMatrix() {
  State& s = S();
  if (s.matrixMode == GL_PROJECTION) return s.projection;
  if (s.matrixMode == kTexture) return s.texture;
  return s.modelview;
}

void MultMatrix(const Matrix& m) {
  if (Compiling()) {
    RecordMatrix(m);
    return;
  }
  FlushPending();
  Matrix& top = CurrentMatrix();
  // `m` goes on the right, so it acts on a vertex before what was already there: after
  // glTranslatef and then glRotatef a vertex is turned first and moved second.
  top = Multiply(top, m);
}

}  // namespace gl11

using namespace gl11;

extern "C" {

void GLAPIENTRY glMatrixMode(GLenum mode) {
  if (Compiling()) return Unsupported("glMatrixMode inside a list");
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != kTexture)
    return Unsupported("a matrix mode");
  // The mode only picks which matrix later calls change; SetUniforms reads all three, so held
  // vertices need not be drawn first.
  S().matrixMode = mode;
}

void GLAPIENTRY glLoadIdentity(void) {
  if (Compiling()) return Unsupported("glLoadIdentity inside a list");
  FlushPending();
  CurrentMatrix() = Identity();
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  MultMatrix(Rotation(angle, x, y, z));
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { MultMatrix(Translation(x, y, z)); }

}  // extern "C"
