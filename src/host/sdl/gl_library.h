// The GL library the host's windows draw with. On X11, SDL reaches GL
// through GLX by default and, to find out what the server's GLX offers,
// makes a throw-away window and context as it loads it: a third of the
// library's loading time. Through EGL it needs no such probe, and Mesa
// and the vendor drivers that offer EGL on X11 draw the same pictures
// through either. So the host asks for EGL on X11 and falls back to GLX
// wherever EGL cannot serve: no EGL library or driver for the display, or
// no window of the pixel format asked for (an EGL without desktop GL has
// no such format either).
#pragma once

#include <SDL2/SDL_video.h>

namespace host::sdl {

// Called before SDL's video starts, where the choice is made. A choice
// the environment makes (SDL_VIDEO_X11_FORCE_EGL) still wins.
void PreferEgl();

// Loads the GL library for the driver SDL started: EGL where preferred
// and the driver offers it, else the default. True when one is loaded.
bool LoadGlLibrary();

// Whether the loaded GL library is X11's EGL one.
bool GlThroughEgl();

// Gives EGL up and loads GLX in its place; only while no GL window
// exists (the library must be let go). True when GLX loaded.
bool FallBackToGlx();

// The depth buffer sizes to ask for, deepest first, for a window whose
// pixel format asks for at least `bits`: GLX picks the deepest buffer a
// visual offers and EGL the shallowest, so through EGL the deepest is asked
// for first, to draw the same pictures. Ends with `bits` itself. Returns
// the number of sizes put in `sizes` (at most 3).
int DepthSizesToAsk(int bits, int sizes[3]);

}  // namespace host::sdl
