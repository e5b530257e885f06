// What GL would draw, read back through feedback mode.
#pragma once

#include <functional>

namespace testing_support {

// The polygons `draw` sends through a wide-open orthographic view (±20 on
// every axis), counted in feedback mode. The matrices are left loaded with
// that view. Fails the test on any token that is not a polygon.
int PolygonsDrawn(const std::function<void()>& draw);

}  // namespace testing_support
