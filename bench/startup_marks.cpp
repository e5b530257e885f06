#include "startup_marks.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "clock.h"

namespace bench {

std::vector<std::pair<std::string, double>>* sdlMarks = nullptr;

namespace {

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Mark(const char* what) {
  if (sdlMarks) sdlMarks->emplace_back(what, NowSeconds());
}

}  // namespace
}  // namespace bench

extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static const auto next = bench::Next<int (*)(Uint32)>("SDL_InitSubSystem");
  bench::Mark("SDL_InitSubSystem >");
  const int status = next(flags);
  bench::Mark("SDL_InitSubSystem <");
  return status;
}

extern "C" int SDL_GL_LoadLibrary(const char* path) {
  static const auto next = bench::Next<int (*)(const char*)>("SDL_GL_LoadLibrary");
  bench::Mark("SDL_GL_LoadLibrary >");
  const int status = next(path);
  bench::Mark("SDL_GL_LoadLibrary <");
  return status;
}
