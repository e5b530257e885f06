// The forms of the SDL host: their windows, shown, captioned, measured and
// closed.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <string>

#include "host/sdl/crosshair.h"
#include "host/sdl/display_modes.h"
#include "host/sdl/gl_library.h"
#include "host/sdl/twips.h"

namespace host::sdl {

// Keeps the forms by id in forms_ and carries each from a bare record through its native window to
// its unloading. Creation makes only the record and a device context tied to the id; the window
// comes from CreateNativeWindow, when a pixel format is asked for or at the latest in Show.
// Maximized forms take their area and fullscreen kind from the mode in modeIndex_. Close lets the
// handler refuse, then frees GL contexts, window, device context and record in that order.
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
  // A window's visual cannot change after it is made, so an earlier window is replaced. The window
  // system hears of it while the window still exists.
  if (f.window != nullptr) {
    windowSystem_->WindowGoing(f.window);
    SDL_DestroyWindow(f.window);
    f.window = nullptr;
  }
  int red = 8, green = 8, blue = 8;
  // Splits the colour depth into channels: 16 bits become 5 + 6 + 5 and 8 bits become 3 + 3 + 2. A
  // depth of 0 asks for no particular size, and other depths, such as 24 and 32, keep 8 per
  // channel.
  switch (pfd.cColorBits) {
    case 0: red = green = blue = 0; break;
    case 8: red = 3; green = 3; blue = 2; break;
    case 15: red = green = blue = 5; break;
    case 16: red = 5; green = 6; blue = 5; break;
    default: break;
  }
  // SDL keeps GL attributes between windows, so those left by an earlier form are cleared first.
  // They must all be set before SDL_CreateWindow, which reads them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pfd.cAlphaBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pfd.cStencilBits);
  // The descriptor gives the accumulation bits for four channels together: 64 bits make 16 for
  // each.
  const int accum = pfd.cAccumBits / 4;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
  windowSystem_->SetContextAttributes();

  // The window stays hidden until Show, which sets its title and fullscreen state first.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | windowSystem_->WindowFlags();
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = kFormClientWidth, h = kFormClientHeight;
  if (f.maximized) {
    // Made at the screen's place and size from the start: without a window
    // manager nobody resizes it later.
    SDL_Rect b{0, 0, 0, 0};
    FullscreenArea(b, w, h);
    flags |= SDL_WINDOW_BORDERLESS;
    x = b.x;
    y = b.y;
  }
  int depths[3];
  // Depth sizes are tried in the order given until one yields a window, so the attribute is set
  // anew for each try.
  const int sizes = DepthSizesToAsk(pfd.cDepthBits, depths);
  for (int i = 0; i < sizes && f.window == nullptr; ++i) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depths[i]);
    f.window = SDL_CreateWindow(f.caption.c_str(), x, y, w, h, flags);
  }
  // A window made through EGL may still be refused. Setting it to null sends it into the fallback
  // below, just like a failed creation.
  if (f.window != nullptr && GlThroughEgl() && !windowSystem_->EglWindowsAllowed(f.window)) {
    windowSystem_->WindowGoing(f.window);
    SDL_DestroyWindow(f.window);
    f.window = nullptr;
  }
  // EGL without a window of this format, or not to be used: GLX, where no
  // other window holds the library.
  if (f.window == nullptr && FallBackToGlx()) {
    // The loop above left its last tried depth in the attribute, so the descriptor's own is put
    // back.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, pfd.cDepthBits);
    f.window = SDL_CreateWindow(f.caption.c_str(), x, y, w, h, flags);
  }
  return f.window != nullptr;
}

void SdlHost::FullscreenArea(SDL_Rect& bounds, int& w, int& h) {
  // The bounds give the position, and the size too when the mode reports 0. Mode sizes are in
  // pixels while windows are sized in units, so at a scale of 2 a width of 2560 becomes 1280.
  SDL_GetDisplayBounds(0, &bounds);
  const DevMode m = CurrentMode();
  w = m.dmPelsWidth > 0 ? InUnits(m.dmPelsWidth) : bounds.w;
  h = m.dmPelsHeight > 0 ? InUnits(m.dmPelsHeight) : bounds.h;
}

void SdlHost::ApplyFullscreen(Form& f) {
  // Without a window there is nothing to place yet; CreateNativeWindow reads f.maximized when it
  // makes one.
  if (f.window == nullptr) return;
  SDL_Rect b{0, 0, 0, 0};
  int w = 0, h = 0;
  FullscreenArea(b, w, h);
  windowSystem_->PlaceFullscreen(f.window, b, w, h);
  const auto modes = ListedModes();
  if (modeIndex_ >= 0 && modeIndex_ < static_cast<int>(modes.size())) {
    // The mode is given to the window before it goes fullscreen, since SDL_WINDOW_FULLSCREEN uses
    // the mode the window holds. With no valid index the desktop's mode is kept instead.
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
    // A form shown before a pixel format was chosen gets a 24-bit double-buffered window.
    // f->pixelFormat stays 0, so SetPixelFormat can still accept a format afterwards.
    PixelFormatDescriptor plain;
    plain.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    plain.cColorBits = 24;
    if (!CreateNativeWindow(*f, plain)) return;
  }
  // One cursor serves all forms. It is made at the first Show, and tried again at the next if that
  // failed.
  if (crosshair_ == nullptr) crosshair_ = CreateCrosshairCursor();
  if (crosshair_ != nullptr) SDL_SetCursor(crosshair_);
  SDL_SetWindowTitle(f->window, f->caption.c_str());
  if (f->maximized) ApplyFullscreen(*f);
  SDL_ShowWindow(f->window);
  // Form_Resize is raised only when the form goes from unshown to shown, and after the flag is
  // set, so the handler finds the form shown.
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
  // An unshown form only remembers the state, and Show applies it later.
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
  // If the handler throws, the flag is cleared before the exception goes on; otherwise every later
  // Close of this form would return at once.
  try {
    f->events->Form_Unload(cancel);
  } catch (...) {
    f->closing = false;
    throw;
  }
  f->closing = false;
  // A nonzero cancel from the handler keeps the form and everything it holds.
  if (cancel != 0) return;
  // GL contexts go first, because wglDeleteContext looks up the form and its window to tell the
  // window system. The record goes last, as f points into it.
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
  // Before there is a window the caption waits in the record, and CreateNativeWindow passes it on.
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
  // For a missing window or a minimised one the values just set stand, so a minimised form reports
  // height 0 rather than a drawable size.
  if (f == nullptr || f->window == nullptr || height == 0) return;
  SDL_GL_GetDrawableSize(f->window, &width, &height);
}

float SdlHost::Width(FormId form) {
  const Form* f = Find(form);
  const FrameExtents e = windowSystem_->FrameExtentsOf(f == nullptr ? nullptr : f->window);
  // Client width plus both frame sides, in twips: 640 pixels with sides of 2 each give 644 * 15 =
  // 9660.
  return (ScaleWidth(form) + static_cast<float>(e.left + e.right)) * kTwipsPerPixel;
}

float SdlHost::Height(FormId form) {
  Form* f = Find(form);
  const FrameExtents e = windowSystem_->FrameExtentsOf(f == nullptr ? nullptr : f->window);
  int h = kFormClientHeight;
  // The height is read from the window directly, not through ScaleHeight, which would give 0 for a
  // minimised window.
  if (f != nullptr && f->window != nullptr) SDL_GetWindowSize(f->window, nullptr, &h);
  return static_cast<float>(h + e.top + e.bottom) * kTwipsPerPixel;
}

}  // namespace host::sdl
