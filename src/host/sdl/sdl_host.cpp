// The SDL host's life: start-up, teardown, the message box, and the end of
// the process.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/picture/picture_prefetch.h"
#include "host/posix/end_signals.h"
#include "host/posix/shader_cache.h"
#include "host/sdl/gl_library.h"
#include "host/sdl/message_box.h"
#include "host/sdl/no_input_method.h"

namespace host::sdl {

SdlHost::SdlHost(WindowSystemMaker windowSystem)
    : makeWindowSystem_(windowSystem), windowSystem_(windowSystem(nullptr)) {}

SdlHost::~SdlHost() {
  for (auto& [id, c] : contexts_) SDL_GL_DeleteContext(c.gl);
  contexts_.clear();
  for (auto& [id, f] : forms_)
    if (f.window != nullptr) SDL_DestroyWindow(f.window);
  if (crosshair_ != nullptr) SDL_FreeCursor(crosshair_);
  if (started_) windowSystem_->Settle(true);
  if (glLoaded_) SDL_GL_UnloadLibrary();
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::Start(std::string* why) {
#if !defined(__EMSCRIPTEN__)
  // Before GL is loaded, and while no other thread reads the environment.
  if (const std::string note = TurnOffShaderCacheWithoutRoom(); !note.empty())
    std::fprintf(stderr, "%s: %s\n", ProductName(), note.c_str());
#endif
  // A fullscreen window that gives up the focus (to a message box, say)
  // stays where it is instead of minimising itself.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The program's own handlers hear SIGINT and SIGTERM (and SIGHUP) at any
  // moment, SDL's only while its events are pumped.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndSignals();
  // Only a real display will do: left to itself SDL falls back to drivers
  // that draw nowhere, and the program would run unseen for ever. A driver
  // named in the environment (the tests' offscreen one) still wins.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    const std::string drivers = DriverOrder();
    if (drivers.empty()) {
      if (why != nullptr)
        *why = "no X server or Wayland compositor is named "
               "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  PreferEgl();
  const bool videoStarted = [] {
    const NoInputMethod keysOnly;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  if (!videoStarted) {
    if (why != nullptr) {
      *why = SDL_GetError();
      const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0' ? value : nullptr;
      };
      // The displays SDL tried: those named, or only the driver's asked for.
      const char* driver = std::getenv("SDL_VIDEODRIVER");
      const auto tried = [&](const char* name, const char* variable) {
        return driver == nullptr || std::strcmp(driver, name) == 0 ? named(variable) : nullptr;
      };
      const char* x = tried("x11", "DISPLAY");
      const char* wayland = tried("wayland", "WAYLAND_DISPLAY");
      if (x != nullptr && wayland != nullptr)
        *why = std::string("neither the X server ") + x + " nor the Wayland compositor " +
               wayland + " can be reached (" + *why + ")";
      else if (x != nullptr)
        *why = std::string("the X server ") + x + " cannot be reached (" + *why + ")";
      else if (wayland != nullptr)
        *why = std::string("the Wayland compositor ") + wayland + " cannot be reached (" + *why +
               ")";
    }
    return false;
  }
  started_ = true;
  windowSystem_ = makeWindowSystem_(SDL_GetCurrentVideoDriver());
  keyEvents_.DropStrays(!windowSystem_->KeepsClosedWindows());
  // SDL lets the GL library go with the last GL window and loads it again,
  // probing the server's GL with a throw-away window and context, for the
  // next one: some 3 ms of every fullscreen toggle. Held from here, it
  // stays. Where it cannot load, making the window fails as before. On
  // X11 it is EGL's where the driver offers it (gl_library.h).
  glLoaded_ = LoadGlLibrary();
  // Keys are read as keys; no input method should sit between them.
  SDL_StopTextInput();
  return true;
}

SDL_Window* SdlHost::NativeWindow(FormId form) const {
  const Form* f = Find(form);
  return f == nullptr ? nullptr : f->window;
}

SdlHost::Form* SdlHost::Find(FormId form) {
  auto it = forms_.find(form);
  return it == forms_.end() ? nullptr : &it->second;
}

const SdlHost::Form* SdlHost::Find(FormId form) const {
  auto it = forms_.find(form);
  return it == forms_.end() ? nullptr : &it->second;
}

FormId SdlHost::IdOf(const Form& form) const {
  for (const auto& [id, f] : forms_)
    if (&f == &form) return id;
  return 0;
}

SdlHost::Form* SdlHost::FormOfWindowId(std::uint32_t windowId) {
  if (windowId == 0) return nullptr;
  for (auto& [id, f] : forms_)
    if (f.window != nullptr && SDL_GetWindowID(f.window) == windowId) return &f;
  return nullptr;
}

int SdlHost::MessageBox(const std::string& text, const std::string& title, int style) {
  // No helper works while a box's process may be forked.
  picture::DropPrefetchedPictures();
  SDL_Window* parent = nullptr;
  for (const auto& [id, f] : forms_)
    if (f.shown && f.window != nullptr) parent = f.window;  // the newest shown form
  const int answer = ShowMessageBox(text, title, style, parent, *windowSystem_);
  // A signal while the box was up closed it; the program ends now, with
  // the display mode restored, whatever the box was asking.
  if (EndRequested() != 0) End(EndedBySignalStatus(style));
  return answer;
}

// ---- the process ----------------------------------------------------------

void SdlHost::End(int status) {
  RestoreDesktop();
  windowSystem_->EndProcess(status);
  std::abort();  // not reached: every window system ends the process
}

}  // namespace host::sdl
