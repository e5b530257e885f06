/*
 * Holds the table's pointers, null at first, and fills them by name through the caller's loader;
 * in a browser build only the pointers come from here, since es_emscripten.cpp defines Load.
 */
#include "es.h"

namespace es {

#define ES_FUNCTION(ret, name, params) ret(*name) params = nullptr;
#include "es_functions.inc"
#undef ES_FUNCTION

#ifndef __EMSCRIPTEN__
bool Load(ProcLoader load, const char** missing) {
#define ES_FUNCTION(ret, name, params)                                 \
  name = reinterpret_cast<ret(*) params>(load("gl" #name));            \
  if (name == nullptr) {                                               \
    if (missing != nullptr) *missing = "gl" #name;                     \
    return false;                                                      \
  }
#include "es_functions.inc"
#undef ES_FUNCTION
  return true;
}
#endif

}  // namespace es
