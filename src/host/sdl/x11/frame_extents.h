// The window manager's frame around a window.
#pragma once

struct SDL_Window;

namespace host::sdl {

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The frame the window manager draws around `window`, as it publishes it
// now; all zeros when there is no manager (or it publishes nothing).
FrameExtents FrameExtentsOf(SDL_Window* window);

}  // namespace host::sdl
