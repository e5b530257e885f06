#include "host/sdl/x11/egl_surfaces.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_egl.h>

#include "host/sdl/gl_library.h"

namespace host::sdl {

void EglSurfaces::Current(SDL_Window* window) {
  if (!GlThroughEgl()) return;
  const auto display = reinterpret_cast<PFNEGLGETCURRENTDISPLAYPROC>(
      SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
  const auto surface = reinterpret_cast<PFNEGLGETCURRENTSURFACEPROC>(
      SDL_GL_GetProcAddress("eglGetCurrentSurface"));
  if (display == nullptr || surface == nullptr) return;
  const EGLSurface s = surface(EGL_DRAW);
  if (s != EGL_NO_SURFACE) surfaces_[window] = Surface{display(), s};
}

void EglSurfaces::Going(SDL_Window* window) {
  const auto it = surfaces_.find(window);
  if (it == surfaces_.end()) return;
  const Surface s = it->second;
  surfaces_.erase(it);
  const auto destroy =
      reinterpret_cast<PFNEGLDESTROYSURFACEPROC>(SDL_GL_GetProcAddress("eglDestroySurface"));
  // An SDL that destroys the surface itself does so after this, and finds
  // it gone: EGL checks every handle it is given.
  if (destroy != nullptr) destroy(static_cast<EGLDisplay>(s.display), static_cast<EGLSurface>(s.surface));
}

}  // namespace host::sdl
