#include "host/sdl/gl_library.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <initializer_list>

namespace host::sdl {
namespace {

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void PreferEgl() {
  // Only SDL's X11 driver reads it, when its video starts and as each GL
  // window is made; at normal priority the environment's value wins.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
}

bool GlThroughEgl() {
  return OnX11() && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

bool LoadGlLibrary() {
  if (SDL_GL_LoadLibrary(nullptr) == 0) return true;
  // No EGL library, or none that serves this display: GLX, as SDL does by
  // default.
  return GlThroughEgl() && FallBackToGlx();
}

bool FallBackToGlx() {
  if (!GlThroughEgl()) return false;
  // The host's hold on the library is let go (SDL counts the loads; one
  // that failed holds nothing). A window that still holds it keeps EGL:
  // the library cannot change under it.
  SDL_GL_UnloadLibrary();
  if (SDL_GL_GetProcAddress("glGetString") != nullptr) {
    SDL_GL_LoadLibrary(nullptr);
    return false;
  }
  // Above the environment's choice too: EGL has been tried and failed. The
  // next load, seeing the hint off, takes GLX, and so does every window.
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
  return SDL_GL_LoadLibrary(nullptr) == 0;
}

int DepthSizesToAsk(int bits, int sizes[3]) {
  int n = 0;
  if (GlThroughEgl() && bits > 0)
    for (const int deeper : {32, 24})
      if (deeper > bits) sizes[n++] = deeper;
  sizes[n++] = bits;
  return n;
}

}  // namespace host::sdl
