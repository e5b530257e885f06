// Start-up, forms and the event pump of the SDL host.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/posix/end_signals.h"
#include "host/posix/shader_cache.h"
#include "host/sdl/crosshair.h"
#include "host/sdl/display_modes.h"
#include "host/sdl/gl_library.h"
#include "host/sdl/keymap.h"
#include "host/sdl/message_box.h"
#include "host/sdl/no_input_method.h"

namespace host::sdl {
namespace {

// The platform's 15 twips to a pixel.
constexpr float kTwipsPerPixel = 15.0f;

}  // namespace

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
  SDL_Window* parent = nullptr;
  for (const auto& [id, f] : forms_)
    if (f.shown && f.window != nullptr) parent = f.window;  // the newest shown form
  const int answer = ShowMessageBox(text, title, style, parent, *windowSystem_);
  // A signal while the box was up closed it; the program ends now, with
  // the display mode restored, whatever the box was asking.
  if (EndRequested() != 0) End(EndedBySignalStatus(style));
  return answer;
}

// ---- forms -------------------------------------------------------------------

FormId SdlHost::CreateForm(FormEvents* events) {
  const FormId id = NextHandle();
  Form f;
  f.events = events;
  f.caption = ProductName();
  f.dc = NextHandle();
  dcs_[f.dc] = Dc{id, 0};
  forms_[id] = std::move(f);
  return id;
}

// SDL picks the GL visual when it makes the window, so the native window
// waits for the pixel format; a form used only for its picture box never
// gets one.
bool SdlHost::CreateNativeWindow(Form& f, const PixelFormatDescriptor& pfd) {
  if (f.window != nullptr) {
    windowSystem_->WindowGoing(f.window);
    SDL_DestroyWindow(f.window);
    f.window = nullptr;
  }
  int red = 8, green = 8, blue = 8;
  switch (pfd.cColorBits) {
    case 0: red = green = blue = 0; break;
    case 8: red = 3; green = 3; blue = 2; break;
    case 15: red = green = blue = 5; break;
    case 16: red = 5; green = 6; blue = 5; break;
    default: break;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pfd.cAlphaBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pfd.cStencilBits);
  const int accum = pfd.cAccumBits / 4;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
  windowSystem_->SetContextAttributes();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | windowSystem_->WindowFlags();
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = kFormClientWidth, h = kFormClientHeight;
  if (f.maximized) {
    // Made at the screen's place and size from the start: without a window
    // manager nobody resizes it later.
    SDL_Rect b{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &b);
    const DevMode m = CurrentMode();
    flags |= SDL_WINDOW_BORDERLESS;
    x = b.x;
    y = b.y;
    w = m.dmPelsWidth > 0 ? InUnits(m.dmPelsWidth) : b.w;
    h = m.dmPelsHeight > 0 ? InUnits(m.dmPelsHeight) : b.h;
  }
  int depths[3];
  const int sizes = DepthSizesToAsk(pfd.cDepthBits, depths);
  for (int i = 0; i < sizes && f.window == nullptr; ++i) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depths[i]);
    f.window = SDL_CreateWindow(f.caption.c_str(), x, y, w, h, flags);
  }
  if (f.window != nullptr && GlThroughEgl() && !windowSystem_->EglWindowsAllowed(f.window)) {
    windowSystem_->WindowGoing(f.window);
    SDL_DestroyWindow(f.window);
    f.window = nullptr;
  }
  // EGL without a window of this format, or not to be used: GLX, where no
  // other window holds the library.
  if (f.window == nullptr && FallBackToGlx()) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, pfd.cDepthBits);
    f.window = SDL_CreateWindow(f.caption.c_str(), x, y, w, h, flags);
  }
  return f.window != nullptr;
}

void SdlHost::ApplyFullscreen(Form& f) {
  if (f.window == nullptr) return;
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  const DevMode m = CurrentMode();
  const int w = m.dmPelsWidth > 0 ? InUnits(m.dmPelsWidth) : b.w;
  const int h = m.dmPelsHeight > 0 ? InUnits(m.dmPelsHeight) : b.h;
  windowSystem_->PlaceFullscreen(f.window, b, w, h);
  const auto modes = ListedModes();
  if (modeIndex_ >= 0 && modeIndex_ < static_cast<int>(modes.size())) {
    SDL_SetWindowDisplayMode(f.window, &modes[modeIndex_]);
    windowSystem_->SetFullscreen(f.window, SDL_WINDOW_FULLSCREEN);
  } else {
    windowSystem_->SetFullscreen(f.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void SdlHost::Show(FormId form) {
  Form* f = Find(form);
  if (f == nullptr) return;
  if (f->window == nullptr) {
    PixelFormatDescriptor plain;
    plain.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    plain.cColorBits = 24;
    if (!CreateNativeWindow(*f, plain)) return;
  }
  if (crosshair_ == nullptr) crosshair_ = CreateCrosshairCursor();
  if (crosshair_ != nullptr) SDL_SetCursor(crosshair_);
  SDL_SetWindowTitle(f->window, f->caption.c_str());
  if (f->maximized) ApplyFullscreen(*f);
  SDL_ShowWindow(f->window);
  const bool first = !f->shown;
  f->shown = true;
  if (first) f->events->Form_Resize();
}

void SdlHost::SetForegroundWindow(FormId form) {
  Form* f = Find(form);
  if (f != nullptr && f->shown) SDL_RaiseWindow(f->window);
}

void SdlHost::SetFocus(FormId form) {
  Form* f = Find(form);
  if (f != nullptr && f->shown) SDL_SetWindowInputFocus(f->window);
}

void SdlHost::SetWindowStateMaximized(FormId form) {
  Form* f = Find(form);
  if (f == nullptr || f->maximized) return;
  f->maximized = true;
  if (f->shown) {
    ApplyFullscreen(*f);
    f->events->Form_Resize();
  }
}

void SdlHost::Close(FormId form) {
  Form* f = Find(form);
  if (f == nullptr || f->closing) return;
  std::int16_t cancel = 0;
  f->closing = true;  // a handler that closes the form again does nothing
  try {
    f->events->Form_Unload(cancel);
  } catch (...) {
    f->closing = false;
    throw;
  }
  f->closing = false;
  if (cancel != 0) return;
  DeleteContextsOf(form);
  if (f->window != nullptr) {
    windowSystem_->WindowGoing(f->window);
    windowSystem_->DestroyWindow(f->window);
  }
  ReleaseDc(f->dc);
  // A closed form is gone for good; every window toggle makes a new one.
  forms_.erase(form);
}

bool SdlHost::IsShown(FormId form) {
  const Form* f = Find(form);
  return f != nullptr && f->shown;
}

void SdlHost::SetCaption(FormId form, const std::string& caption) {
  Form* f = Find(form);
  if (f == nullptr) return;
  f->caption = caption;
  if (f->window != nullptr) SDL_SetWindowTitle(f->window, caption.c_str());
}

std::string SdlHost::Caption(FormId form) {
  const Form* f = Find(form);
  return f == nullptr ? std::string() : f->caption;
}

float SdlHost::ScaleWidth(FormId form) {
  const Form* f = Find(form);
  if (f == nullptr || f->window == nullptr) return kFormClientWidth;
  int w = 0, h = 0;
  SDL_GetWindowSize(f->window, &w, &h);
  return static_cast<float>(w);
}

float SdlHost::ScaleHeight(FormId form) {
  const Form* f = Find(form);
  if (f == nullptr || f->window == nullptr) return kFormClientHeight;
  // A minimised window has no client area to draw on.
  if (SDL_GetWindowFlags(f->window) & SDL_WINDOW_MINIMIZED) return 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(f->window, &w, &h);
  return static_cast<float>(h);
}

void SdlHost::DrawableSize(FormId form, int& width, int& height) {
  const Form* f = Find(form);
  width = static_cast<int>(ScaleWidth(form));
  height = static_cast<int>(ScaleHeight(form));
  if (f == nullptr || f->window == nullptr || height == 0) return;
  SDL_GL_GetDrawableSize(f->window, &width, &height);
}

float SdlHost::Width(FormId form) {
  const Form* f = Find(form);
  const FrameExtents e = windowSystem_->FrameExtentsOf(f == nullptr ? nullptr : f->window);
  return (ScaleWidth(form) + static_cast<float>(e.left + e.right)) * kTwipsPerPixel;
}

float SdlHost::Height(FormId form) {
  Form* f = Find(form);
  const FrameExtents e = windowSystem_->FrameExtentsOf(f == nullptr ? nullptr : f->window);
  int h = kFormClientHeight;
  if (f != nullptr && f->window != nullptr) SDL_GetWindowSize(f->window, nullptr, &h);
  return static_cast<float>(h + e.top + e.bottom) * kTwipsPerPixel;
}

// ---- screen ------------------------------------------------------------------

float SdlHost::ScreenWidth() {
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  return static_cast<float>(InPixels(b.w)) * kTwipsPerPixel;
}

float SdlHost::ScreenHeight() {
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  return static_cast<float>(InPixels(b.h)) * kTwipsPerPixel;
}

int SdlHost::InPixels(int units) const {
  const double scale = windowSystem_->PixelsPerUnit();
  return scale == 1.0 ? units : static_cast<int>(units * scale + 0.5);
}

int SdlHost::InUnits(std::uint32_t pixels) const {
  const double scale = windowSystem_->PixelsPerUnit();
  return scale == 1.0 ? static_cast<int>(pixels) : static_cast<int>(pixels / scale + 0.5);
}

float SdlHost::TwipsPerPixelX() { return kTwipsPerPixel; }
float SdlHost::TwipsPerPixelY() { return kTwipsPerPixel; }

// ---- the event pump ---------------------------------------------------------------

void SdlHost::DoEvents() {
  if (!started_) return;
  // A signal that asks the program to end closes every window the way its
  // close button would, as an interrupt always did.
  if (EndRequested() != 0) CloseEveryShownForm();
  // One pump, then what it brought: a stream of mouse motion cannot keep
  // this loop going.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Dispatch(e);
  if (keyEvents_.Watching())
    if (Form* f = Find(keyboardForm_); f != nullptr && f->shown)
      keyEvents_.Watch(*f->events, HeldProbe(f->window));
  windowSystem_->Settle(false);
}

void SdlHost::ModesChanged() {
  for (auto& [id, f] : forms_) f.period = 0;
}

void SdlHost::Dispatch(const SDL_Event& e) {
  if (windowSystem_->ModesChanged(e)) ModesChanged();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Form* f = FormOfWindowId(e.key.windowID);
      if (f == nullptr || !f->shown) {
        if (windowSystem_->KeepsClosedWindows()) {
          KeyOfKeptWindow(e.key);
          return;
        }
        keyEvents_.Unheard(e.key);
        return;
      }
      keyEvents_.Deliver(e.key, *f->events);
      return;
    }
    case SDL_MOUSEMOTION: {
      Form* f = FormOfWindowId(e.motion.windowID);
      if (f == nullptr || !f->shown) return;
      f->events->Form_MouseMove(ButtonStateFor(e.motion.state),
                                ShiftStateFor(static_cast<std::uint16_t>(SDL_GetModState())),
                                static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return;
    }
    case SDL_WINDOWEVENT: {
      Form* f = FormOfWindowId(e.window.windowID);
      if (f == nullptr || !f->shown) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Close(IdOf(*f));
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          keyboardForm_ = IdOf(*f);
          keyEvents_.KeyboardArrived([this, window = f->window](SDL_Keycode key) {
            return windowSystem_->KeyHeldOnArrival(window, key);
          });
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (keyboardForm_ == IdOf(*f)) keyboardForm_ = 0;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          f->events->Form_Resize();
          return;
        default: return;
      }
    }
    case SDL_QUIT:
      CloseEveryShownForm();
      return;
    default: return;
  }
}

void SdlHost::KeyOfKeptWindow(const SDL_KeyboardEvent& key) {
  Form* next = nullptr;
  for (auto& [id, f] : forms_)
    if (f.shown && f.window != nullptr) next = &f;  // the newest shown form
  // SDL's own repeats of a key go with the window.
  if (next == nullptr || (key.type == SDL_KEYDOWN && key.repeat != 0)) {
    if (key.type == SDL_KEYUP) keyEvents_.Unheard(key);
    return;
  }
  // A release of a key that is still down is SDL's letting go as the
  // window loses the keyboard; the watch for its real release takes it.
  if (key.type == SDL_KEYUP && windowSystem_->KeyHeld(next->window, key.keysym.sym) == true) {
    keyEvents_.Unheard(key);
    return;
  }
  SDL_KeyboardEvent forNext = key;
  forNext.windowID = SDL_GetWindowID(next->window);
  keyEvents_.Deliver(forNext, *next->events);
}

KeyEvents::HeldProbe SdlHost::HeldProbe(SDL_Window* window) {
  return [this, window](SDL_Keycode key) { return windowSystem_->KeyHeld(window, key); };
}

void SdlHost::CloseEveryShownForm() {
  std::vector<FormId> shown;
  for (const auto& [id, f] : forms_)
    if (f.shown) shown.push_back(id);
  for (FormId id : shown) Close(id);
}

// ---- the process ------------------------------------------------------------------

void SdlHost::End(int status) {
  RestoreDesktop();
  windowSystem_->EndProcess(status);
  std::abort();  // not reached: every window system ends the process
}

}  // namespace host::sdl
