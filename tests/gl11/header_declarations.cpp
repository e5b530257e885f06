// gl11.h's names as one set of headers declares them, compiled once with
// the layer's header (GL11_LAYER_HEADER) and once with the system's.
#ifdef GL11_LAYER_HEADER
#include "gl11.h"
#define GL11_DECLARATIONS LayerDeclarations
#else
#include <GL/gl.h>
#include <GL/glu.h>
#define GL11_DECLARATIONS SystemDeclarations
#endif

#include <typeinfo>

#include "header_names.h"

namespace gl11_testing {

Declarations GL11_DECLARATIONS() {
  Declarations d;
#define GL11_TYPE(n) d[#n] = typeid(n*).name();  // a pointer: GLUtesselator stays incomplete
#define GL11_CONSTANT(n) d[#n] = std::to_string(static_cast<long long>(n));
#define GL11_FUNCTION(n) d[#n] = typeid(decltype(&n)).name();
#include "header_names.inc"
  return d;
}

}  // namespace gl11_testing
