// In the browser the table points at emscripten's WebGL 2 calls; the
// loader argument is not needed there.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include "es.h"

namespace es {

bool Load(ProcLoader, const char**) {
#define ES_FUNCTION(ret, name, params) name = &emscripten_gl##name;
#include "es_functions.inc"
#undef ES_FUNCTION
  return true;
}

}  // namespace es
