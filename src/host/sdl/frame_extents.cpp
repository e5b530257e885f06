/*
 * Measures the frame around a window, in pixels on each side. Under X11 the sizes come straight
 * from the server's _NET_FRAME_EXTENTS property; otherwise SDL's border query answers. A null
 * window or a failed query gives the default extents.
 */
#include "host/sdl/frame_extents.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace host::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL keeps its own copy of these values, refreshed only as it pumps
// events; asking the server gives the frame as it stands right now.
bool ReadNetFrameExtents(Display* display, Window window, FrameExtents& out) {
  Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (extents == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success)
    return false;
  // A window without the property still returns Success, with type None, so the reply itself is
  // checked.
  bool ok = type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr;
  if (ok) {
    // Xlib hands over format 32 items as longs, eight bytes each on 64-bit Linux; reading them as
    // 32-bit integers would mix up the sides.
    const long* v = reinterpret_cast<const long*>(data);
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
           static_cast<int>(v[3])};
  }
  if (data != nullptr) XFree(data);
  return ok;
}
#endif

}  // namespace

FrameExtents FrameExtentsOf(SDL_Window* window) {
  FrameExtents f;
  if (window == nullptr) return f;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    if (!ReadNetFrameExtents(info.info.x11.display, info.info.x11.window, f)) f = {};
    return f;
  }
#endif
  int top = 0, left = 0, bottom = 0, right = 0;
  // SDL fills top, left, bottom, right; the struct takes left, right, top, bottom.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
    f = {left, right, top, bottom};
  return f;
}

}  // namespace host::sdl
