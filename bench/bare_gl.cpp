/*
 * Opens a plain OpenGL window and draws very cheap frames in it, as a baseline for the game's own.
 * InitVideo has to run before a BareWindow is built. The constructor leaves the window's context
 * current, and both frame methods and the destructor count on that. The first textured frame
 * builds the texture and GL state that later ones reuse.
 */
#include "bare_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

void InitVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
}

TextureSize ShippedImageSize() {
  SDL_Surface* image = SDL_LoadBMP("data/ODD.BMP");
  if (image == nullptr)
    throw std::runtime_error(std::string("the shipped world image: ") + SDL_GetError());
  const TextureSize size{image->w, image->h};
  SDL_FreeSurface(image);
  return size;
}

BareWindow::BareWindow(int width, int height) : width_(width), height_(height) {
  // Attributes are global to SDL and outlive a window, so values set for an earlier one are
  // dropped first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window_ == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    // The destructor does not run when a constructor throws, so the window is released here.
    SDL_DestroyWindow(window_);
    throw std::runtime_error(std::string("context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(window_, context_);
  glClearColor(1, 1, 1, 1);
  glViewport(0, 0, width, height);
}

BareWindow::~BareWindow() {
  // Needs the context still current, so it comes before the release below.
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void BareWindow::ClearAndSwap() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

void BareWindow::DrawAndSwap(TextureSize size) {
  // The size counts on the first call only; later calls keep the texture already made.
  if (texture_ == 0) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.width) * size.height * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed without padding: a width of 5 takes 15 bytes, which the default alignment of
    // 4 would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size.width, size.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width_) / height_, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glTexCoord2f(0, 0);
  glVertex3f(-1, -1, -3);
  glTexCoord2f(1, 0);
  glVertex3f(1, -1, -3);
  glTexCoord2f(0.5f, 1);
  glVertex3f(0, 1, -3);
  glEnd();
  SDL_GL_SwapWindow(window_);
}

}  // namespace bench
