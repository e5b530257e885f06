// The game's one door to OpenGL 1.1 and GLU. A build whose GL is a layer of
// its own (the browser's, on WebGL) puts that layer's gl11.h in this
// folder's place on the include path; nothing else changes. Every GL and
// GLU call the game makes is listed in src/gl/gl_calls.txt.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
