// The floors' own window: a plain SDL window of the game's client size with
// a double-buffered RGBA context and a 16-bit depth buffer, and nothing
// else of the game in it.
#pragma once

struct SDL_Window;

namespace bench {

struct TextureSize {
  int width = 0, height = 0;
};

// The size of the shipped world image (data/ODD.BMP under the working
// folder); throws when it cannot be read.
TextureSize ShippedImageSize();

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

  // The least a frame of any textured scene costs in this context: the
  // clear, then one textured, depth-tested triangle in perspective, then a
  // swap. The first call makes the texture (`size`, mipmaps off) and so
  // pays for the first upload and the first draw's shader compilation.
  void DrawAndSwap(TextureSize size);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  unsigned texture_ = 0;
  int width_, height_;
};

// SDL_Init of the video subsystem; throws on failure.
void InitVideo();

}  // namespace bench
