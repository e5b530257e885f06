// 4 x 4 matrices as GL keeps them: column after column.
#pragma once

#include <array>

namespace gl11 {

using Matrix = std::array<float, 16>;

Matrix Identity();
// a x b, in single precision as a GL implementation multiplies.
Matrix Multiply(const Matrix& a, const Matrix& b);
// The upper 3 x 3 of the inverse transpose: what normals are turned by.
std::array<float, 9> NormalMatrix(const Matrix& m);
// The matrix moved by `x`, `y`, `z`, and the one turned by `degrees`
// about the axis (`x`, `y`, `z`), as GL 1.1 defines them.
Matrix Translation(float x, float y, float z);
Matrix Rotation(float degrees, float x, float y, float z);
// a x (x, y, z, w).
std::array<float, 4> Transform(const Matrix& a, const std::array<float, 4>& v);

}  // namespace gl11
