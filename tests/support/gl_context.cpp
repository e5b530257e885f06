/*
 * Opens a hidden SDL window with a current OpenGL context and reads its back buffer back as
 * pixels. Rows come from GL bottom first and are kept that way in the byte vector; the pixel
 * lookup and the BMP writer each flip y for themselves.
 */
#include "support/gl_context.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <stdexcept>

namespace testing_support {

OffscreenGL::OffscreenGL(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set first;
  // the reset drops values an earlier context asked for.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  auto* w = SDL_CreateWindow("gl test", 0, 0, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (w == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  auto* c = SDL_GL_CreateContext(w);
  if (c == nullptr) {
    SDL_DestroyWindow(w);
    throw std::runtime_error(std::string("context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(w, c);
  window_ = w;
  context_ = c;
  glViewport(0, 0, width, height);
}

OffscreenGL::~OffscreenGL() {
  // The context is released before it is deleted, and deleted before the window it was made for.
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> OffscreenGL::ReadPixels() const {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  // GL pads rows to 4 bytes by default: a width of 485 gives 1455 bytes, padded to 1456. The
  // buffer size and PixelAt both count on exactly width * 3.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

std::uint32_t OffscreenGL::PixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) const {
  // With the default 484 by 448, y = 0 picks row 447, the last in the buffer.
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
  return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

void OffscreenGL::SaveBmp(const std::string& path) const {
  auto rgb = ReadPixels();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24);
  if (s == nullptr) return;
  // Rows are copied singly because they change order and the surface's pitch may exceed width * 3.
  for (int y = 0; y < height_; ++y)
    SDL_memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
               rgb.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * 3,
               static_cast<std::size_t>(width_) * 3);
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

}  // namespace testing_support
