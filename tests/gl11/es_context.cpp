/*
 * Makes a hidden SDL window with an OpenGL ES 3.0 context, starts the gl11 layer on it and reads
 * finished frames back. The layer lives inside the context's lifetime: it starts once the context
 * is current and stops before the context is released. ReadPixels needs that same context to be
 * current still.
 */
#include "es_context.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

#include "es.h"
#include "layer.h"

namespace gl11_testing {

EsContext::EsContext(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  // SDL keeps these attributes for the whole process, so values set for an earlier context would
  // carry over. They take effect only if set before the window is created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // As the game asks for its window: double-buffered RGB, 16-bit depth.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  auto* w = SDL_CreateWindow("gl11 test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (w == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  auto* c = SDL_GL_CreateContext(w);
  // A constructor that throws gets no destructor call, so the window is destroyed here by hand.
  if (c == nullptr) {
    SDL_DestroyWindow(w);
    throw std::runtime_error(std::string("ES 3.0 context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(w, c);
  window_ = w;
  context_ = c;
  std::string error;
  if (!gl11::Start(&SDL_GL_GetProcAddress, &error)) throw std::runtime_error("gl11: " + error);
  es::Viewport(0, 0, width, height);
}

EsContext::~EsContext() {
  gl11::Stop();
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> EsContext::ReadPixels() const {
  gl11::Flush();
  // ES reads RGBA bytes for sure; the alpha is dropped here.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  es::PixelStorei(es::PACK_ALIGNMENT, 1);
  es::ReadPixels(0, 0, width_, height_, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, rgba.data());
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  // Pixel 2, for instance, takes bytes 8 to 10 of rgba into bytes 6 to 8 of rgb; byte 11, its
  // alpha, is skipped.
  for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i)
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = rgba[i * 4 + k];
  return rgb;
}

}  // namespace gl11_testing
