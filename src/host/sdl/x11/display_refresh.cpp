/*
 * Finds the CRTC whose rectangle holds the window's centre and works the rate out from that CRTC's
 * mode timings. The first query on a connection also selects RandR's change events there and
 * records their base number. X11ModesChanged compares against that base, so it answers false until
 * a rate has been asked for.
 */
#include "host/sdl/x11/display_refresh.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cmath>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace host::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The connection SDL's windows are on once the server has been asked to
// report changes on it (SDL may open another after a restart of its
// video), and the first RandR event number there; 0 until then.
Display* followed = nullptr;
int randrEvents = 0;

void FollowModeChanges(Display* d) {
  if (d == followed) return;
  // Noted before the query, so a server without RandR is asked once per connection and randrEvents
  // stays 0.
  followed = d;
  randrEvents = 0;
  int events = 0, errors = 0;
  if (!XRRQueryExtension(d, &events, &errors)) return;
  randrEvents = events;
  // SDL follows outputs coming and going on the same window; its part of
  // the mask stays.
  XRRSelectInput(d, DefaultRootWindow(d),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  // SDL leaves this event type off by default; without this no report would reach X11ModesChanged.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

double RateOf(const XRRModeInfo& m) {
  if (m.hTotal == 0 || m.vTotal == 0) return 0;
  // A dot clock of 148500000 over totals of 2200 x 1125 gives 60.
  double rate = static_cast<double>(m.dotClock) / (static_cast<double>(m.hTotal) * m.vTotal);
  if (m.modeFlags & RR_DoubleScan) rate /= 2;
  if (m.modeFlags & RR_Interlace) rate *= 2;
  return rate;
}
#endif

}  // namespace

std::optional<int> X11RefreshRate(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  Display* d = info.info.x11.display;
  FollowModeChanges(d);
  if (randrEvents == 0) return std::nullopt;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const int cx = x + w / 2, cy = y + h / 2;
  // The Current form returns what the server already knows, without a slow probe of the outputs.
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  if (res == nullptr) return std::nullopt;
  RRMode shown = None, first = None;
  for (int i = 0; i < res->ncrtc && shown == None; ++i) {
    XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, res->crtcs[i]);
    if (c == nullptr) continue;
    if (c->mode != None) {
      if (first == None) first = c->mode;
      // Right and bottom edges are exclusive: with a CRTC 1920 wide at x 0, a centre at 1920
      // belongs to its neighbour.
      if (cx >= c->x && cy >= c->y && cx < c->x + static_cast<int>(c->width) &&
          cy < c->y + static_cast<int>(c->height))
        shown = c->mode;
    }
    XRRFreeCrtcInfo(c);
  }
  if (shown == None) shown = first;
  double rate = 0;
  for (int i = 0; i < res->nmode; ++i)
    if (res->modes[i].id == shown) rate = RateOf(res->modes[i]);
  XRRFreeScreenResources(res);
  // Still 0 when no mode matched or it has no timings; otherwise 59.94 rounds to 60.
  if (!(rate >= 1)) return std::nullopt;
  return static_cast<int>(std::lround(rate));
#else
  (void)window;
  return std::nullopt;
#endif
}

bool X11ModesChanged(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || randrEvents == 0 || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const int type = event.syswm.msg->msg.x11.event.type;
  // RRNotify carries both the CRTC and the output changes as subtypes.
  return type == randrEvents + RRScreenChangeNotify || type == randrEvents + RRNotify;
#else
  (void)event;
  return false;
#endif
}

}  // namespace host::sdl
