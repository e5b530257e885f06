/*
 * Builds the system headers' side of the comparison: the three macros turn each entry of
 * header_names.inc into a map entry of text.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include <typeinfo>

#include "header_names.h"

namespace gl11_testing {

Declarations SystemDeclarations() {
  Declarations d;
#define GL11_TYPE(n) d[#n] = typeid(n*).name();  // a pointer: GLUtesselator stays incomplete
#define GL11_CONSTANT(n) d[#n] = std::to_string(static_cast<long long>(n));
#define GL11_FUNCTION(n) d[#n] = typeid(decltype(&n)).name();
#include "header_names.inc"
  return d;
}

}  // namespace gl11_testing
