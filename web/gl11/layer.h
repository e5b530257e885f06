// What a host does with the layer: start it once its ES 3.0 (WebGL 2)
// context is current, flush it before each swap, stop it before the
// context goes.
#pragma once

#include <string>

#include "es.h"

namespace gl11 {

// Fills the ES table (through `load` natively; in the browser emscripten's
// own calls serve and `load` may be null), builds the shaders and sets
// every GL 1.1 state to its initial value. False, with what failed in
// `error`, when the context cannot serve.
bool Start(es::ProcLoader load, std::string* error = nullptr);

// Draws what immediate mode still holds: call before a swap or a read-back.
void Flush();

// Frees what the layer made in the context (lists, buffers, shaders).
void Stop();

}  // namespace gl11
