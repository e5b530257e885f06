// Device contexts, pixel formats, GL contexts and outline fonts of the SDL
// host.
#include <SDL2/SDL.h>

#include <string>

#include "base/values.h"
#include "host/font/font_prefetch.h"
#include "host/font/outline_font.h"
#include "host/posix/memory_guard.h"
#include "host/sdl/sdl_host.h"

namespace host::sdl {
namespace {

// A driver that faulted for want of memory is never called again: the
// program ends with the memory allowed named.
template <class Call>
void CallDriver(Call call) {
  std::string why;
  if (!CallWithinMemory("the GL driver", call, &why))
    base::Raise(base::ErrorKind::OutOfMemory, why);
}

}  // namespace

SdlHost::Form* SdlHost::FormOfDc(HDC dc) {
  auto it = dcs_.find(dc);
  if (it == dcs_.end() || it->second.form == 0) return nullptr;
  Form* f = Find(it->second.form);
  return f;
}

HDC SdlHost::GetDC(FormId form) {
  const Form* f = Find(form);
  return f == nullptr ? 0 : f->dc;
}

// There is one format: the visual SDL finds for the descriptor when it
// makes the window. 0 when no window with such a visual can be made.
int SdlHost::ChoosePixelFormat(HDC dc, const PixelFormatDescriptor& pfd) {
  Form* f = FormOfDc(dc);
  if (f == nullptr || pfd.iPixelType != PFD_TYPE_RGBA) return 0;
  if (f->window != nullptr && (f->pixelFormat != 0 || f->shown)) return 1;
  return CreateNativeWindow(*f, pfd) ? 1 : 0;
}

int SdlHost::SetPixelFormat(HDC dc, int format, const PixelFormatDescriptor& pfd) {
  Form* f = FormOfDc(dc);
  // A window's pixel format is set once.
  if (f == nullptr || format != 1 || f->pixelFormat != 0) return 0;
  if (f->window == nullptr && !CreateNativeWindow(*f, pfd)) return 0;
  f->pixelFormat = format;
  return 1;
}

HGLRC SdlHost::wglCreateContext(HDC dc) {
  Form* f = FormOfDc(dc);
  if (f == nullptr || f->window == nullptr || f->pixelFormat == 0) return 0;
  SDL_Window* prevWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext prev = SDL_GL_GetCurrentContext();
  SDL_GLContext gl = nullptr;
  CallDriver([&] { gl = SDL_GL_CreateContext(f->window); });
  if (gl == nullptr) return 0;
  // SDL makes a new context current; the platform call does not.
  if (prev != nullptr)
    SDL_GL_MakeCurrent(prevWindow, prev);
  else
    SDL_GL_MakeCurrent(f->window, nullptr);
  const HGLRC rc = NextHandle();
  contexts_[rc] = Context{dcs_[dc].form, gl};
  return rc;
}

int SdlHost::wglMakeCurrent(HDC dc, HGLRC rc) {
  if (rc == 0) {
    if (SDL_GL_GetCurrentContext() != nullptr &&
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) != 0)
      return 0;
    current_ = 0;
    return 1;
  }
  auto it = contexts_.find(rc);
  Form* f = FormOfDc(dc);
  if (it == contexts_.end() || f == nullptr || f->window == nullptr || f->pixelFormat == 0)
    return 0;
  int made = -1;
  CallDriver([&] { made = SDL_GL_MakeCurrent(f->window, it->second.gl); });
  if (made != 0) return 0;
  if (!windowSystem_->ContextCurrent(f->window, it->second.gl)) {
    SDL_GL_MakeCurrent(f->window, nullptr);
    current_ = 0;
    return 0;
  }
  current_ = rc;
  // Wait for the display's refresh where the driver can; where it cannot,
  // or does not, the swap keeps the pace itself.
  const bool syncs = SDL_GL_SetSwapInterval(1) == 0;
  if (!f->pacer) f->pacer.emplace(windowSystem_->Clock());
  f->pacer->DriverSyncs(syncs);
  return 1;
}

int SdlHost::wglDeleteContext(HGLRC rc) {
  auto it = contexts_.find(rc);
  if (it == contexts_.end()) return 0;
  const Form* f = Find(it->second.form);
  windowSystem_->ContextGoing(f == nullptr ? nullptr : f->window, it->second.gl);
  if (SDL_GL_GetCurrentContext() == it->second.gl) {
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    current_ = 0;
  }
  SDL_GL_DeleteContext(it->second.gl);
  contexts_.erase(it);
  return 1;
}

void SdlHost::DeleteContextsOf(FormId form) {
  for (auto it = contexts_.begin(); it != contexts_.end();) {
    auto next = std::next(it);
    if (it->second.form == form) wglDeleteContext(it->first);
    it = next;
  }
}

int SdlHost::SwapBuffers(HDC dc) {
  Form* f = FormOfDc(dc);
  if (f == nullptr || f->window == nullptr || f->pixelFormat == 0) return 0;
  windowSystem_->BeforeSwap();
  SDL_GL_SwapWindow(f->window);
  windowSystem_->AfterSwap();
  if (pacing_ && f->pacer) {
    // Read once, and again only when a display's mode may have changed:
    // the reading can cost a round trip to the display server.
    if (f->period == 0) f->period = RefreshPeriod(windowSystem_->RefreshRate(f->window));
    f->pacer->AfterSwap(f->period);
  }
  return 1;
}

// ---- fonts ------------------------------------------------------------------------

HFONT SdlHost::CreateFontA(const FontRequest& request) {
  const HFONT h = NextHandle();
  fonts_[h] = request;
  return h;
}

HFONT SdlHost::SelectObject(HDC dc, HFONT font) {
  auto d = dcs_.find(dc);
  if (d == dcs_.end() || fonts_.count(font) == 0) return 0;
  const HFONT previous = d->second.font;
  d->second.font = font;
  return previous;
}

int SdlHost::DeleteObject(HFONT font) {
  if (fonts_.count(font) == 0) return 0;
  // As on the original platform, a font still selected into a context is
  // not deleted; it is dropped when the last context holding it goes.
  for (const auto& [h, d] : dcs_)
    if (d.font == font) {
      fontsToDelete_.insert(font);
      return 0;
    }
  fonts_.erase(font);
  return 1;
}

void SdlHost::ReleaseDc(HDC dc) {
  dcs_.erase(dc);
  for (auto it = fontsToDelete_.begin(); it != fontsToDelete_.end();) {
    bool selected = false;
    for (const auto& [h, d] : dcs_) selected = selected || d.font == *it;
    if (selected) {
      ++it;
    } else {
      fonts_.erase(*it);
      it = fontsToDelete_.erase(it);
    }
  }
}

int SdlHost::wglUseFontOutlinesA(HDC dc, std::uint32_t first, std::uint32_t count,
                                 std::uint32_t listBase, float deviation, float extrusion,
                                 int format, GLYPHMETRICSFLOAT* metrics) {
  auto d = dcs_.find(dc);
  if (d == dcs_.end()) return 0;
  auto font = fonts_.find(d->second.font);
  if (font == fonts_.end() || SDL_GL_GetCurrentContext() == nullptr) return 0;
  return host::font::BuildOutlineFont(font->second, first, count, listBase, deviation, extrusion,
                                      format, metrics);
}

void SdlHost::PrepareFontOutlines(const FontRequest& font, const std::string& codes,
                                  float deviation, float extrusion) {
  host::font::PrefetchFont(font, codes, deviation, extrusion);
}

int SdlHost::GetGlyphMetricsFloat(HDC dc, std::uint32_t first, std::uint32_t count,
                                  GLYPHMETRICSFLOAT* metrics) {
  auto d = dcs_.find(dc);
  if (d == dcs_.end()) return 0;
  auto font = fonts_.find(d->second.font);
  if (font == fonts_.end()) return 0;
  return host::font::OutlineMetrics(font->second, first, count, metrics);
}

}  // namespace host::sdl
