// A window of the SDL host with a current GL context, set up the way the
// game sets up its own.
#pragma once

#include "host/sdl/sdl_host.h"

namespace gl_testing {

// Creates `form` on `sdl` for `events`; its device context, or 0 where
// the pixel format or the context cannot be had.
inline host::HDC OpenGlWindow(host::sdl::SdlHost& sdl, host::FormEvents& events,
                              host::FormId& form) {
  using namespace host;
  form = sdl.CreateForm(&events);
  const HDC dc = sdl.GetDC(form);
  PixelFormatDescriptor pfd;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  if (sdl.SetPixelFormat(dc, sdl.ChoosePixelFormat(dc, pfd), pfd) == 0) return 0;
  const HGLRC rc = sdl.wglCreateContext(dc);
  if (rc == 0 || sdl.wglMakeCurrent(dc, rc) == 0) return 0;
  return dc;
}

}  // namespace gl_testing
