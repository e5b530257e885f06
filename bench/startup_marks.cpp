/*
 * Puts four SDL functions of the same name in front of the library's. Each hands its arguments to
 * Marked, which finds the next definition through dlsym, calls it between two clock entries in
 * sdlMarks and returns its result unchanged.
 */
#include "startup_marks.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "clock.h"

namespace bench {

std::vector<std::pair<std::string, double>>* sdlMarks = nullptr;

namespace {

// RTLD_NEXT starts the search after this object; a plain lookup could find the function defined
// here, which would then call itself without end.
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Mark(const char* name, const char* end) {
  if (sdlMarks) sdlMarks->emplace_back(std::string(name) + end, NowSeconds());
}

// SDL's own `name`, called with `args`, between two marks.
template <class R, class... A>
R Marked(const char* name, R (*&next)(A...), A... args) {
  // `next` refers to the calling function's static, so the lookup happens once per SDL function
  // and comes before the first mark, outside the measured span.
  if (next == nullptr) next = Next<R (*)(A...)>(name);
  Mark(name, " >");
  R result = next(args...);
  Mark(name, " <");
  return result;
}

}  // namespace
}  // namespace bench

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
  static int (*next)(Uint32) = nullptr;
  return bench::Marked("SDL_InitSubSystem", next, flags);
}

int SDL_GL_LoadLibrary(const char* path) {
  static int (*next)(const char*) = nullptr;
  return bench::Marked("SDL_GL_LoadLibrary", next, path);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static SDL_Window* (*next)(const char*, int, int, int, int, Uint32) = nullptr;
  return bench::Marked("SDL_CreateWindow", next, title, x, y, w, h, flags);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  static SDL_GLContext (*next)(SDL_Window*) = nullptr;
  return bench::Marked("SDL_GL_CreateContext", next, window);
}

}  // extern "C"
