#include "host/sdl/x11/frame_extents.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "host/sdl/x11/x11_property.h"

namespace host::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL keeps its own copy of these values, refreshed only as it pumps
// events; asking the server gives the frame as it stands right now.
bool ReadNetFrameExtents(Display* display, Window window, FrameExtents& out) {
  const auto v = LongsProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (!v || v->size() != 4) return false;
  out = {static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]),
         static_cast<int>((*v)[3])};
  return true;
}
#endif

}  // namespace

std::optional<FrameExtents> X11FrameExtentsOf(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    FrameExtents f;
    if (!ReadNetFrameExtents(info.info.x11.display, info.info.x11.window, f)) f = {};
    return f;
  }
#endif
  return std::nullopt;
}

}  // namespace host::sdl
