// The GLU calls outside the tessellator.
#include <cmath>

#include "context.h"

extern "C" {

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  // Half the vertical angle, in radians: a fovy of 90 gives pi / 4 and a cotangent of 1.
  const double half = fovy / 2 * M_PI / 180;
  const double depth = zFar - zNear;
  const double sine = std::sin(half);
  if (depth == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(half) / sine;
  gl11::Matrix m{};
  m[0] = static_cast<float>(cotangent / aspect);
  m[5] = static_cast<float>(cotangent);
  m[10] = static_cast<float>(-(zFar + zNear) / depth);
  // Stored by columns, so this puts -z into w. With zNear 1 and zFar 3, z = -1 lands on depth -1
  // and z = -3 on depth 1.
  m[11] = -1;
  m[14] = static_cast<float>(-2 * zNear * zFar / depth);
  gl11::MultMatrix(m);
}

}  // extern "C"
