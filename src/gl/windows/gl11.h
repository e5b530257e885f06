// The game's one door to OpenGL 1.1 and GLU on Windows: opengl32's and
// glu32's headers, which want windows.h before them for three macros.
// Those three are all they get here, so that windows.h (whose MB_*, IDOK,
// PFD_* and DM_* would clash with the host's names) stays inside the host.
#pragma once

#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif

#include <GL/gl.h>
#include <GL/glu.h>

// What Mesa's glu.h names and Windows' lacks: the tessellator's callback
// convention and the type gluTessCallback takes.
#ifndef GLAPIENTRY
#define GLAPIENTRY APIENTRY
#endif
typedef void(CALLBACK* _GLUfuncptr)();
