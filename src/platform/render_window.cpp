#include "platform/render_window.h"

#include "app/Main.h"
#include "app/frmMain.h"
#include "platform/display_mode.h"
#include "render/gl_state.h"
#include "render/mFont.h"

namespace OGLUtils {

host::HGLRC RenderContext = 0;

namespace {

// A failed step leaves nothing behind: the display mode and cursor come
// back (when fullscreen) before the user reads why.
base::Bool16 FailWith(const char* message) {
  CloseRenderWindow();
  host::Current().MessageBox(message, "ERROR", host::MB_OK | host::MB_ICONEXCLAMATION);
  return base::False;
}

// A double-buffered RGBA window format with a 16-bit depth buffer and no
// alpha, accumulation, stencil or auxiliary buffers.
host::PixelFormatDescriptor WindowPixelFormat(std::int16_t bits) {
  host::PixelFormatDescriptor pfd{};
  pfd.nSize = 40;
  pfd.nVersion = 1;
  pfd.dwFlags = host::PFD_DRAW_TO_WINDOW | host::PFD_SUPPORT_OPENGL | host::PFD_DOUBLEBUFFER;
  pfd.iPixelType = host::PFD_TYPE_RGBA;
  // A byte field: a depth outside 0..255 cannot be asked for.
  if (bits < 0 || bits > 255) base::Raise(base::ErrorKind::Overflow, "colour bits");
  pfd.cColorBits = static_cast<std::uint8_t>(bits);
  pfd.cDepthBits = 16;
  pfd.iLayerType = host::PFD_MAIN_PLANE;
  return pfd;
}

}  // namespace

base::Bool16 OpenRenderWindow(frmMain& form, std::int16_t width, std::int16_t height,
                              std::int16_t bits, base::Bool16& fullScreen) {
  host::Host& h = host::Current();
  FullScreen = fullScreen;
  if (base::IsTrue(FullScreen)) {
    std::int32_t anyRate = -1;
    EnterFullscreenMode(width, height, bits, FullScreen, anyRate);
    if (base::IsTrue(FullScreen)) h.SetWindowStateMaximized(form.Handle());
  }

  const host::PixelFormatDescriptor pfd = WindowPixelFormat(bits);
  // The device context is asked for again before each call rather than
  // kept: the window may hand out a new one once its format is set.
  const int format = h.ChoosePixelFormat(form.hDC(), pfd);
  if (format == 0) return FailWith("Can't Find A Suitable PixelFormat.");
  if (h.SetPixelFormat(form.hDC(), format, pfd) == 0)
    return FailWith("Can't Set The PixelFormat.");
  RenderContext = h.wglCreateContext(form.hDC());
  if (RenderContext == 0) return FailWith("Can't Create A GL Rendering Context.");
  if (h.wglMakeCurrent(form.hDC(), RenderContext) == 0)
    return FailWith("Can't Activate The GL Rendering Context.");

  h.Show(form.Handle());
  h.SetForegroundWindow(form.Handle());
  h.SetFocus(form.Handle());
  int drawnWidth = 0, drawnHeight = 0;
  h.DrawableSize(form.Handle(), drawnWidth, drawnHeight);
  SetProjection(drawnWidth, drawnHeight);
  if (!base::IsTrue(SetupGLState())) return FailWith("Initialization Failed.");
  mFont::CreateOutlineFont(form);
  return base::True;
}

void CloseRenderWindow() {
  host::Host& h = host::Current();
  if (base::IsTrue(FullScreen)) {
    RestoreDisplayMode();
    RestoreCursorCount();
  }
  if (RenderContext != 0) {
    if (h.wglMakeCurrent(0, 0) == 0)
      h.MessageBox("Release Of DC And RC Failed.", "SHUTDOWN ERROR",
                   host::MB_OK | host::MB_ICONINFORMATION);
    // Deleted even when it could not be released: it is of no use either way.
    if (h.wglDeleteContext(RenderContext) == 0)
      h.MessageBox("Release Rendering Context Failed.", "SHUTDOWN ERROR",
                   host::MB_OK | host::MB_ICONINFORMATION);
    RenderContext = 0;
  }
  // Last, with no context current: the lists of a deleted context are gone
  // with it, so this only forgets them.
  mFont::DeleteOutlineFont();
}

}  // namespace OGLUtils
