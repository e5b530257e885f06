// A form's life on the SDL host, on the offscreen video driver: pixel
// format, GL context, show, events and close.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "sdl_events.h"

using namespace host;

namespace {

// Writes down every handler call, and what the host reports at that moment.
class Recorder : public FormEvents {
 public:
  explicit Recorder(Host* h = nullptr) : host_(h) {}
  std::vector<std::string> calls;
  FormId form = 0;

  void Form_KeyDown(std::int16_t key, std::int16_t shift) override {
    calls.push_back("KeyDown " + std::to_string(key) + " " + std::to_string(shift));
  }
  void Form_KeyUp(std::int16_t key, std::int16_t shift) override {
    calls.push_back("KeyUp " + std::to_string(key) + " " + std::to_string(shift));
  }
  void Form_MouseMove(std::int16_t button, std::int16_t, float x, float y) override {
    calls.push_back("MouseMove " + std::to_string(button) + " " + std::to_string(int(x)) + " " +
                    std::to_string(int(y)));
  }
  void Form_Resize() override {
    std::string s = "Resize";
    if (host_ != nullptr)
      s += " " + std::to_string(int(host_->ScaleWidth(form))) + "x" +
           std::to_string(int(host_->ScaleHeight(form)));
    calls.push_back(s);
  }
  void Form_Unload(std::int16_t& cancel) override {
    // The context is still there to be released while the handler runs.
    calls.push_back(std::string("Unload") + (cancel == 0 ? "" : " cancelled?"));
  }

 private:
  Host* host_;
};

PixelFormatDescriptor WindowFormat() {
  PixelFormatDescriptor pfd;
  pfd.nSize = 40;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  return pfd;
}

class SdlHostForm : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(sdl.Start(&why)) << why;
  }

  // A form with its pixel format set and a current context, as the window
  // opening leaves it (before Show).
  FormId OpenedForm(Recorder& r, HGLRC* rc = nullptr) {
    const FormId f = sdl.CreateForm(&r);
    r.form = f;
    const HDC dc = sdl.GetDC(f);
    const int format = sdl.ChoosePixelFormat(dc, WindowFormat());
    EXPECT_NE(format, 0);
    EXPECT_NE(sdl.SetPixelFormat(dc, format, WindowFormat()), 0);
    const HGLRC ctx = sdl.wglCreateContext(dc);
    EXPECT_NE(ctx, 0u);
    EXPECT_NE(sdl.wglMakeCurrent(dc, ctx), 0);
    if (rc != nullptr) *rc = ctx;
    return f;
  }

  // Two forms opened and shown, their recorders emptied of what that took.
  std::pair<FormId, FormId> TwoShownForms(Recorder& first, Recorder& second) {
    const FormId a = OpenedForm(first);
    sdl.Show(a);
    const FormId b = OpenedForm(second);
    sdl.Show(b);
    first.calls.clear();
    second.calls.clear();
    return {a, b};
  }

  void PushKey(Uint32 type, FormId f, SDL_Keycode key, SDL_Scancode scan, Uint8 repeat = 0,
               Uint16 mod = 0) {
    gl_testing::PushKey(type, SDL_GetWindowID(sdl.NativeWindow(f)), key, scan, repeat, mod);
  }
  void PushWindowEvent(FormId f, Uint8 event, Uint32 windowId = 0) {
    gl_testing::PushWindowEvent(windowId != 0 ? windowId : SDL_GetWindowID(sdl.NativeWindow(f)),
                                event);
  }

  sdl::SdlHost sdl;
};

}  // namespace

TEST_F(SdlHostForm, OpeningShowingAndClosingInTheirOrder) {
  Recorder r(&sdl);
  const FormId f = sdl.CreateForm(&r);
  r.form = f;
  EXPECT_EQ(sdl.Caption(f), "Quorvale");
  EXPECT_FALSE(sdl.IsShown(f));
  // No native window until the pixel format is chosen.
  EXPECT_EQ(sdl.NativeWindow(f), nullptr);

  const HDC dc = sdl.GetDC(f);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(sdl.GetDC(f), dc);  // the window keeps one device context
  const int format = sdl.ChoosePixelFormat(dc, WindowFormat());
  ASSERT_NE(format, 0);
  ASSERT_NE(sdl.NativeWindow(f), nullptr);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl.NativeWindow(f)) & SDL_WINDOW_SHOWN);
  ASSERT_NE(sdl.SetPixelFormat(dc, format, WindowFormat()), 0);
  EXPECT_EQ(sdl.SetPixelFormat(dc, format, WindowFormat()), 0) << "a format is set once";

  const HGLRC rc = sdl.wglCreateContext(dc);
  ASSERT_NE(rc, 0u);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "creating a context does not make it current";
  ASSERT_NE(sdl.wglMakeCurrent(dc, rc), 0);
  ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
  GLint depth = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_GE(depth, 16) << "the descriptor's depth buffer";
  EXPECT_NE(glGetString(GL_VERSION), nullptr);

  EXPECT_TRUE(r.calls.empty());
  sdl.Show(f);
  // The resize ran inside Show, with the design's client size.
  ASSERT_EQ(r.calls, std::vector<std::string>{"Resize 484x448"});
  EXPECT_TRUE(sdl.IsShown(f));
  EXPECT_EQ(sdl.ScaleWidth(f), 484.0f);
  EXPECT_EQ(sdl.ScaleHeight(f), 448.0f);
  // No window manager draws a frame offscreen: the outer size is the client's.
  EXPECT_EQ(sdl.Width(f), 484.0f * 15);
  EXPECT_EQ(sdl.Height(f), 448.0f * 15);
  sdl.SetForegroundWindow(f);
  sdl.SetFocus(f);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_NE(sdl.SwapBuffers(dc), 0);

  sdl.SetCaption(f, "Quorvale - 25, 0");
  EXPECT_EQ(sdl.Caption(f), "Quorvale - 25, 0");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl.NativeWindow(f)), "Quorvale - 25, 0");

  EXPECT_NE(sdl.wglMakeCurrent(0, 0), 0);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_NE(sdl.wglDeleteContext(rc), 0);
  EXPECT_EQ(sdl.wglDeleteContext(rc), 0) << "a context is deleted once";

  const Uint32 windowId = SDL_GetWindowID(sdl.NativeWindow(f));
  sdl.Close(f);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Resize 484x448", "Unload"}));
  EXPECT_FALSE(sdl.IsShown(f));
  EXPECT_EQ(sdl.NativeWindow(f), nullptr);
  EXPECT_EQ(SDL_GetWindowFromID(windowId), nullptr) << "the window is destroyed";
  EXPECT_EQ(sdl.GetDC(f), 0u);
  EXPECT_EQ(sdl.SwapBuffers(dc), 0);

  // Closing again, and events for the closed window, reach no handler.
  sdl.Close(f);
  PushWindowEvent(f, SDL_WINDOWEVENT_SIZE_CHANGED, windowId);
  PushWindowEvent(f, SDL_WINDOWEVENT_CLOSE, windowId);
  sdl.DoEvents();
  EXPECT_EQ(r.calls.size(), 2u);
}

TEST_F(SdlHostForm, KeysMouseAndResizeArriveThroughDoEvents) {
  Recorder r(&sdl);
  const FormId f = OpenedForm(r);
  sdl.Show(f);
  r.calls.clear();

  PushKey(SDL_KEYDOWN, f, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, f, SDLK_UP, SDL_SCANCODE_UP, /*repeat=*/1);
  PushKey(SDL_KEYDOWN, f, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY);  // no code: dropped
  PushKey(SDL_KEYUP, f, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, f, SDLK_F1, SDL_SCANCODE_F1, 0, KMOD_LSHIFT);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(sdl.NativeWindow(f));
  move.motion.x = 242;
  move.motion.y = 224;
  move.motion.state = SDL_BUTTON_LMASK;
  gl_testing::Push(move);
  // The resize queues SDL's own size-change event.
  SDL_SetWindowSize(sdl.NativeWindow(f), 300, 200);
  EXPECT_TRUE(r.calls.empty()) << "nothing is delivered outside DoEvents";

  sdl.DoEvents();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"KeyDown 38 0", "KeyDown 38 0", "KeyUp 38 0",
                                               "KeyDown 112 1", "MouseMove 1 242 224",
                                               "Resize 300x200"}));
}

TEST_F(SdlHostForm, TheCloseButtonClosesTheFormInsideDoEvents) {
  Recorder r(&sdl);
  const FormId f = OpenedForm(r);
  sdl.Show(f);
  r.calls.clear();
  PushWindowEvent(f, SDL_WINDOWEVENT_CLOSE);
  PushKey(SDL_KEYDOWN, f, SDLK_a, SDL_SCANCODE_A);  // queued behind the close
  sdl.DoEvents();
  EXPECT_EQ(r.calls, std::vector<std::string>{"Unload"});
  EXPECT_FALSE(sdl.IsShown(f));
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr)
      << "a context left on a closed window goes with it";
}

TEST_F(SdlHostForm, EventsGoToTheirOwnFormOnly) {
  Recorder first(&sdl), second(&sdl);
  const auto [a, b] = TwoShownForms(first, second);
  PushKey(SDL_KEYDOWN, b, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDL_KEYDOWN, a, SDLK_b, SDL_SCANCODE_B);
  sdl.DoEvents();
  EXPECT_EQ(first.calls, std::vector<std::string>{"KeyDown 66 0"});
  EXPECT_EQ(second.calls, std::vector<std::string>{"KeyDown 27 0"});
}

// SDL may go on repeating a key into the window that replaced the one it
// went down in (SDL 2.26 on Wayland does, with F1 held), and a compositor
// may send a key's release to another window: only the window where the
// key went down hears its repeats and its release.
TEST_F(SdlHostForm, AKeysRepeatsAndReleaseBelongToTheWindowWhereItWentDown) {
  Recorder old(&sdl), next(&sdl);
  const FormId a = OpenedForm(old);
  sdl.Show(a);
  old.calls.clear();
  PushKey(SDL_KEYDOWN, a, SDLK_F1, SDL_SCANCODE_F1);
  sdl.DoEvents();
  EXPECT_EQ(old.calls, std::vector<std::string>{"KeyDown 112 0"});
  sdl.Close(a);

  const FormId b = OpenedForm(next);
  sdl.Show(b);
  next.calls.clear();
  PushKey(SDL_KEYDOWN, b, SDLK_F1, SDL_SCANCODE_F1, /*repeat=*/1);
  PushKey(SDL_KEYDOWN, b, SDLK_F1, SDL_SCANCODE_F1, /*repeat=*/1);
  PushKey(SDL_KEYUP, b, SDLK_F1, SDL_SCANCODE_F1);
  sdl.DoEvents();
  EXPECT_TRUE(next.calls.empty()) << "the old window's F1 toggles nothing in the new one: "
                                  << (next.calls.empty() ? "" : next.calls[0]);

  // A press of its own in the new window is heard whole, repeats and all.
  PushKey(SDL_KEYDOWN, b, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYDOWN, b, SDLK_F1, SDL_SCANCODE_F1, /*repeat=*/1);
  PushKey(SDL_KEYUP, b, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYUP, b, SDLK_F1, SDL_SCANCODE_F1);  // up already: nothing
  sdl.DoEvents();
  EXPECT_EQ(next.calls, (std::vector<std::string>{"KeyDown 112 0", "KeyDown 112 0",
                                                  "KeyUp 112 0"}));
}

TEST_F(SdlHostForm, AKeyHeldInOneOfTwoWindowsIsThatWindowsAlone) {
  Recorder first(&sdl), second(&sdl);
  const auto [a, b] = TwoShownForms(first, second);
  PushKey(SDL_KEYDOWN, a, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, b, SDLK_UP, SDL_SCANCODE_UP, /*repeat=*/1);  // a's repeat
  PushKey(SDL_KEYDOWN, a, SDLK_UP, SDL_SCANCODE_UP, /*repeat=*/1);
  PushKey(SDL_KEYUP, a, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYUP, b, SDLK_LEFT, SDL_SCANCODE_LEFT);  // never down anywhere
  sdl.DoEvents();
  EXPECT_EQ(first.calls, (std::vector<std::string>{"KeyDown 38 0", "KeyDown 38 0", "KeyUp 38 0"}));
  EXPECT_TRUE(second.calls.empty()) << second.calls.size() << " calls, the first "
                                    << (second.calls.empty() ? "" : second.calls[0]);
}

TEST_F(SdlHostForm, AContextIsMadeOnlyOnAWindowWithItsPixelFormat) {
  Recorder r;
  const FormId f = sdl.CreateForm(&r);
  const HDC dc = sdl.GetDC(f);
  EXPECT_EQ(sdl.wglCreateContext(dc), 0u);
  EXPECT_EQ(sdl.wglCreateContext(0), 0u);
  EXPECT_EQ(sdl.wglMakeCurrent(dc, 12345), 0);
  PixelFormatDescriptor colourIndex = WindowFormat();
  colourIndex.iPixelType = 1;
  EXPECT_EQ(sdl.ChoosePixelFormat(dc, colourIndex), 0);
  EXPECT_EQ(sdl.ChoosePixelFormat(0, WindowFormat()), 0);
  // Closing a form that never had a window still runs its handler.
  sdl.Close(f);
  EXPECT_EQ(r.calls, std::vector<std::string>{"Unload"});
}

TEST_F(SdlHostForm, AMaximisedFormCoversTheScreen) {
  Recorder r(&sdl);
  const FormId f = sdl.CreateForm(&r);
  r.form = f;
  sdl.SetWindowStateMaximized(f);  // before the window exists, as the opening does
  const HDC dc = sdl.GetDC(f);
  ASSERT_NE(sdl.SetPixelFormat(dc, sdl.ChoosePixelFormat(dc, WindowFormat()), WindowFormat()), 0);
  sdl.Show(f);
  SDL_Rect screen{};
  SDL_GetDisplayBounds(0, &screen);
  const std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
  ASSERT_EQ(r.calls, std::vector<std::string>{"Resize " + size});
  EXPECT_EQ(sdl.ScaleWidth(f), float(screen.w));
  EXPECT_EQ(sdl.ScaleHeight(f), float(screen.h));
  EXPECT_EQ(sdl.ScreenWidth(), screen.w * 15.0f);
  EXPECT_EQ(sdl.ScreenHeight(), screen.h * 15.0f);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl.NativeWindow(f)) & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl.NativeWindow(f)) & SDL_WINDOW_BORDERLESS);
}

TEST_F(SdlHostForm, FontsAreSelectedPerDeviceContext) {
  Recorder r;
  const FormId f = sdl.CreateForm(&r);
  const HDC dc = sdl.GetDC(f);
  FontRequest verdana;
  verdana.height = -24;
  verdana.weight = FW_BOLD;
  verdana.faceName = "Verdana";
  const HFONT one = sdl.CreateFontA(verdana);
  const HFONT two = sdl.CreateFontA(verdana);
  ASSERT_NE(one, 0u);
  ASSERT_NE(one, two);
  EXPECT_EQ(sdl.SelectObject(dc, one), 0u);
  EXPECT_EQ(sdl.SelectObject(dc, two), one);
  EXPECT_EQ(sdl.SelectObject(dc, 999), 0u) << "no such font";
  EXPECT_EQ(sdl.DeleteObject(two), 0) << "still selected";
  EXPECT_EQ(sdl.DeleteObject(one), 1);
  EXPECT_EQ(sdl.DeleteObject(one), 0);
  // Without a current context no glyph can be built.
  GLYPHMETRICSFLOAT m[1];
  EXPECT_EQ(sdl.wglUseFontOutlinesA(dc, 65, 1, 1, 0, 0.2f, WGL_FONT_POLYGONS, m), 0);
}

TEST_F(SdlHostForm, AFontDeletedWhileSelectedGoesWithItsWindow) {
  Recorder r;
  const FormId first = sdl.CreateForm(&r);
  const FormId second = sdl.CreateForm(&r);
  FontRequest verdana;
  verdana.faceName = "Verdana";
  const HFONT font = sdl.CreateFontA(verdana);
  const HFONT other = sdl.CreateFontA(verdana);
  ASSERT_EQ(sdl.SelectObject(sdl.GetDC(first), font), 0u);
  ASSERT_EQ(sdl.SelectObject(sdl.GetDC(second), other), 0u);
  EXPECT_EQ(sdl.DeleteObject(font), 0) << "still selected";
  sdl.Close(first);
  // Selecting a font that no longer exists changes nothing and returns 0;
  // a live one would hand back `other`.
  EXPECT_EQ(sdl.SelectObject(sdl.GetDC(second), font), 0u);
  EXPECT_EQ(sdl.DeleteObject(font), 0) << "already deleted";
  EXPECT_EQ(sdl.DeleteObject(sdl.CreateFontA(verdana)), 1) << "control: a free font deletes";
}

TEST_F(SdlHostForm, TheGLLibraryStaysLoadedWhenTheLastGLWindowCloses) {
  // Left to itself SDL unloads the library with the last GL window and
  // loads it again, probing the server, for the next: a cost every toggle
  // would pay between closing one window and opening the next.
  Recorder r;
  HGLRC rc = 0;
  const FormId f = OpenedForm(r, &rc);
  EXPECT_NE(sdl.wglMakeCurrent(0, 0), 0);
  EXPECT_NE(sdl.wglDeleteContext(rc), 0);
  sdl.Close(f);
  ASSERT_EQ(sdl.NativeWindow(f), nullptr) << "no GL window is left";
  EXPECT_NE(SDL_GL_GetProcAddress("glClear"), nullptr) << SDL_GetError();

  // And the next window opens as the first did.
  Recorder again;
  HGLRC next = 0;
  OpenedForm(again, &next);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
