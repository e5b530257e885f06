#include "host/sdl/web/window_system_web.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <set>
#include <string>

#include "layer.h"  // the GL 1.1 layer on WebGL 2

#include "host/sdl/web/event_trace.h"
#include "host/sdl/web/frame_clock.h"

namespace host::sdl {
namespace {

// clang-format off
// The time a box is up is kept with the page's figures, so that the time
// to the first frame can be told apart from the visitor's answer.
EM_JS(void, quorvale_alert, (const char* title, const char* text), {
  const stats = Module.quorvaleStats || (Module.quorvaleStats = {passes: 0, workMs: 0, boxMs: 0});
  const shown = performance.now();
  alert(UTF8ToString(title) + "\n\n" + UTF8ToString(text));
  stats.boxMs = (stats.boxMs || 0) + performance.now() - shown;
});

EM_JS(int, quorvale_confirm, (const char* title, const char* text), {
  const stats = Module.quorvaleStats || (Module.quorvaleStats = {passes: 0, workMs: 0, boxMs: 0});
  const shown = performance.now();
  const ok = confirm(UTF8ToString(title) + "\n\n" + UTF8ToString(text));
  stats.boxMs = (stats.boxMs || 0) + performance.now() - shown;
  return ok ? 1 : 0;
});

// The page hears the end and says so. The program then unwinds to the
// page at once, C++ frames and all (emscripten's "unwind", which its
// exception wrappers pass on and its callMain takes for a quiet end), so
// that nothing of it waits and the page may reuse its memory.
EM_JS(void, quorvale_ended, (int status), {
  JSEvents.removeAllEventListeners();
  if (Module.quorvaleEnded) Module.quorvaleEnded(status);
  throw "unwind";
});

// The canvas fills the screen through the Fullscreen API. The request
// must come soon after the visitor's key or click (the browser's user
// activation); F1 is seen at the next pass, well within it. Fullscreen
// chosen at the start-up question comes without one: the browser refuses,
// the canvas stays on the page at the screen's size, and the page asks
// for a click on it, which makes the request again. The same where the
// browser leaves fullscreen by itself (its Esc) while the program is in it.
EM_JS(void, quorvale_request_fullscreen, (), {
  const canvas = Module.canvas;
  const notice = text => { if (Module.quorvaleNotice) Module.quorvaleNotice(text); };
  const request = () => {
    if (!Module.quorvaleFullscreen || document.fullscreenElement === canvas || !canvas.requestFullscreen)
      return;
    canvas.requestFullscreen().then(() => notice(""), e => {
      console.warn("Quorvale: no fullscreen yet: " + e.message);
      notice("Click the picture to show it fullscreen.");
      canvas.addEventListener("pointerdown", request, {once: true});
    });
  };
  if (!Module.quorvaleFullscreenLeft) {
    Module.quorvaleFullscreenLeft = () => {
      if (!Module.quorvaleFullscreen || document.fullscreenElement) return;
      notice("Click the picture to show it fullscreen again; F1 gives the window.");
      Module.canvas.addEventListener("pointerdown", Module.quorvaleFullscreenAgain, {once: true});
    };
    document.addEventListener("fullscreenchange", Module.quorvaleFullscreenLeft);
  }
  Module.quorvaleFullscreenAgain = request;
  Module.quorvaleFullscreen = true;
  request();
});

EM_JS(void, quorvale_exit_fullscreen, (), {
  if (!Module.quorvaleFullscreen) return;
  Module.quorvaleFullscreen = false;
  if (Module.quorvaleNotice) Module.quorvaleNotice("");
  if (document.fullscreenElement === Module.canvas) document.exitFullscreen().catch(() => {});
});
// clang-format on

class WebWindowSystem : public WindowSystem {
 public:
  // The canvas takes the screen's size in pixels and goes fullscreen
  // itself. SDL's way, emscripten's, would wait for another key or click
  // first, and on leaving give the canvas the size it had before, long
  // after the window that had it is gone.
  void PlaceFullscreen(SDL_Window* window, const SDL_Rect&, int width, int height) override {
    SDL_SetWindowSize(window, width, height);
  }

  void SetFullscreen(SDL_Window*, Uint32) override { quorvale_request_fullscreen(); }

  void WindowGoing(SDL_Window*) override { quorvale_exit_fullscreen(); }

  FrameExtents FrameExtentsOf(SDL_Window*) override { return {}; }

  // A box of one button is an alert, of two a confirm whose OK is the
  // button Return answers and whose Cancel the one Escape answers.
  int ShowBox(const SDL_MessageBoxData& data, int* pressed) override {
    if (data.numbuttons == 1) {
      quorvale_alert(data.title, data.message);
      *pressed = data.buttons[0].buttonid;
      return 0;
    }
    const bool ok = quorvale_confirm(data.title, data.message) != 0;
    const Uint32 wanted = ok ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT
                             : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    *pressed = -1;
    for (int i = 0; i < data.numbuttons; ++i)
      if (data.buttons[i].flags & wanted) *pressed = data.buttons[i].buttonid;
    return 0;
  }

  // The GL layer draws with WebGL 2, which SDL's EGL asks for as ES 3.0.
  void SetContextAttributes() override {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }

  // The GL layer starts in each context as it is first made current.
  bool ContextCurrent(SDL_Window*, SDL_GLContext gl) override {
    if (started_.count(gl) != 0) return true;
    std::string why;
    if (!gl11::Start(nullptr, &why)) {
      std::fprintf(stderr, "Quorvale: WebGL 2 cannot serve: %s\n", why.c_str());
      return false;
    }
    started_.insert(gl);
    return true;
  }

  // ... and stops while it is still current, before it goes.
  void ContextGoing(SDL_Window* window, SDL_GLContext gl) override {
    if (started_.erase(gl) == 0) return;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (previous != gl && (window == nullptr || SDL_GL_MakeCurrent(window, gl) != 0)) return;
    gl11::Stop();
    if (previous != gl) SDL_GL_MakeCurrent(previousWindow, previous);
  }

  void BeforeSwap() override { gl11::Flush(); }

  PaceClock& Clock() override { return clock_; }

  // The page shows what was drawn once the browser has its turn again: one
  // pass an animation frame.
  void AfterSwap() override {
    WaitForNextFrame();
    TracePass();
  }

  [[noreturn]] void EndProcess(int status) override {
    std::fflush(nullptr);
    quorvale_ended(status);
    __builtin_unreachable();
  }

 private:
  FrameClock clock_;
  std::set<SDL_GLContext> started_;
};

}  // namespace

// The page's Close button: the window's close command, as a window
// manager's close button gives it on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvale_close() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

std::unique_ptr<WindowSystem> MakeWebWindowSystem() {
  // SDL would give the browser its turn after each swap by a timer, as
  // often as the machine manages; the window system waits for animation
  // frames instead.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // Keys reach the program only while its canvas has the focus, so that
  // Tab, Enter and Space keep working on the rest of the page.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  return std::make_unique<WebWindowSystem>();
}

}  // namespace host::sdl
