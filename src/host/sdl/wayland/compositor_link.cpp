#include "host/sdl/wayland/compositor_link.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/values.h"
#include "host/host.h"
#include "host/posix/terminal_echo.h"

#if QUORVALE_HAVE_WAYLAND
#include <poll.h>
#include <wayland-client.h>
#endif

namespace host::sdl {

CompositorLink::CompositorLink() {
#if QUORVALE_HAVE_WAYLAND
  // Only beside SDL's own: a host that has not started its video (the
  // world check, say) needs no display.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  if (driver != nullptr && std::strcmp(driver, "wayland") == 0)
    display_ = wl_display_connect(nullptr);
#endif
}

CompositorLink::~CompositorLink() {
#if QUORVALE_HAVE_WAYLAND
  if (display_ != nullptr) wl_display_disconnect(display_);
#endif
}

bool CompositorLink::Gone() {
#if QUORVALE_HAVE_WAYLAND
  if (display_ == nullptr) return false;
  if (wl_display_get_error(display_) != 0) return true;
  pollfd p{wl_display_get_fd(display_), POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  // The link asks for nothing, so whatever comes is read only to see
  // whether it is the end.
  if (wl_display_prepare_read(display_) != 0) return wl_display_dispatch_pending(display_) < 0;
  if (wl_display_read_events(display_) != 0) return true;
  return wl_display_dispatch_pending(display_) < 0;
#else
  return false;
#endif
}

std::string CompositorLink::Name() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return base::Shortened(name != nullptr && *name != '\0' ? name : "wayland-0", 100);
}

void EndWithoutCompositor() {
  EchoToStandardError(std::string(ProductName()) + ": the Wayland compositor " +
                      CompositorLink::Name() + " went away; the program ends");
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace host::sdl
