// SDL events a test puts in SDL's queue, as a video driver would report
// them.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace gl_testing {

inline void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void PushKey(Uint32 type, Uint32 windowId, SDL_Keycode key, SDL_Scancode scan,
                    Uint8 repeat = 0, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = windowId;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scan;
  e.key.keysym.mod = mod;
  Push(e);
}

inline void PushWindowEvent(Uint32 windowId, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = event;
  Push(e);
}

}  // namespace gl_testing
