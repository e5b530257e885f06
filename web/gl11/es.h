// The layer's only way to OpenGL ES 3.0: a table of function pointers, so
// that its own glEnable, glBindTexture... never meet the real ones. Filled
// from a loader natively, from emscripten's emscripten_gl* in the browser.
#pragma once

namespace es {

#define ES_FUNCTION(ret, name, params) extern ret(*name) params;
#include "es_functions.inc"
#undef ES_FUNCTION

// Fills the table through `load` (SDL_GL_GetProcAddress, eglGetProcAddress:
// names with the "gl" prefix). False, naming the first missing call in
// `missing`, when one cannot be found.
using ProcLoader = void* (*)(const char* name);
bool Load(ProcLoader load, const char** missing);

// The ES 3.0 constants the layer passes on (those it shares with GL 1.1
// come from gl11.h).
inline constexpr unsigned ARRAY_BUFFER = 0x8892;
inline constexpr unsigned STREAM_DRAW = 0x88E0;
inline constexpr unsigned STATIC_DRAW = 0x88E4;
inline constexpr unsigned FLOAT = 0x1406;
inline constexpr unsigned VERTEX_SHADER = 0x8B31;
inline constexpr unsigned FRAGMENT_SHADER = 0x8B30;
inline constexpr unsigned COMPILE_STATUS = 0x8B81;
inline constexpr unsigned LINK_STATUS = 0x8B82;
inline constexpr unsigned TEXTURE0 = 0x84C0;
inline constexpr unsigned UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr unsigned PACK_ALIGNMENT = 0x0D05;
inline constexpr unsigned RGB8 = 0x8051;
inline constexpr unsigned CULL_FACE = 0x0B44;

}  // namespace es
