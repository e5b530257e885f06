/*
 * Writes one entry per pass into an array on the page, pairing the document's title with the
 * pass's key and pointer events. The events are only peeked at, so the program still receives them
 * afterwards.
 */
#include "host/sdl/web/event_trace.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <string>

#include "host/sdl/keymap.h"

namespace host::sdl {
namespace {

// clang-format off
EM_JS(int, quorvale_tracing, (), {
  return Array.isArray(Module.quorvaleTrace) && Module.quorvaleTrace.length < 100000 ? 1 : 0;
});

EM_JS(void, quorvale_trace_pass, (const char* events), {
  Module.quorvaleTrace.push([document.title, UTF8ToString(events)]);
});
// clang-format on

// "d<code>" a key pressed (or repeated), "u<code>" released,
// "m<x>,<y>" the pointer moved.
std::string Token(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode);
      // Keys without a virtual key code give an empty token, which TracePass leaves out.
      if (vk == 0) return {};
      return (e.type == SDL_KEYDOWN ? "d" : "u") + std::to_string(vk);
    }
    case SDL_MOUSEMOTION:
      return "m" + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y);
    default: return {};
  }
}

}  // namespace

void TracePass() {
  if (quorvale_tracing() == 0) return;
  // Peeking does not gather new input itself, so the queue is filled first.
  SDL_PumpEvents();
  SDL_Event events[256];
  const int n = SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::string line;
  for (int i = 0; i < n; ++i) {
    const std::string t = Token(events[i]);
    if (!t.empty()) line += (line.empty() ? "" : " ") + t;
  }
  // A pass without events still adds an entry, with an empty string.
  quorvale_trace_pass(line.c_str());
}

}  // namespace host::sdl
