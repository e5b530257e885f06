// The floors' own window: a plain SDL window of the game's client size with
// a double-buffered RGBA context and a 16-bit depth buffer, and nothing
// else of the game in it.
#pragma once

struct SDL_Window;

namespace bench {

class BareWindow {
 public:
  // Shows the window and makes its context current; throws when either
  // cannot be made. SDL video must be initialised.
  BareWindow(int width = 484, int height = 448);
  ~BareWindow();
  BareWindow(const BareWindow&) = delete;
  BareWindow& operator=(const BareWindow&) = delete;

  // glClear of colour and depth (white, as the game clears), then a swap.
  void ClearAndSwap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// SDL_Init of the video subsystem; throws on failure.
void InitVideo();

}  // namespace bench
