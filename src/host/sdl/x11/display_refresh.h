// The refresh rate of the monitor an X11 window is on, as the server has it
// now. SDL reads the displays' modes once, at start-up, and does not follow
// a change made since (by the desktop's settings, or xrandr), so a pace
// taken from it would keep the old rate.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <optional>

namespace host::sdl {

// In hertz, from the mode of the CRTC that shows the middle of `window`
// (else the first CRTC in use); nullopt off X11, without RandR, or when
// the mode gives no rate (a virtual server's modes carry no timings). The
// first call also asks the server to report mode changes, which then come
// as SDL_SYSWMEVENTs that X11ModesChanged recognises.
std::optional<int> X11RefreshRate(SDL_Window* window);

// Whether `event` is the server's report of a change to a CRTC's mode or
// to the screen.
bool X11ModesChanged(const SDL_Event& event);

}  // namespace host::sdl
