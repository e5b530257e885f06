// Opening the GL window all the way, on a real offscreen context.
#include "platform/render_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Main.h"
#include "app/frmMain.h"
#include "support/fake_host.h"
#include "support/gl_context.h"

using testing_support::FakeHost;
using testing_support::OffscreenGL;
using testing_support::ScopedFakeHost;

// Windowed, then fullscreen on a fresh window, as a toggle does. The second
// form number is 3: form 2 is the picture box the textures are decoded in.
TEST(RenderWindowGL, OpensShowsFocusesThenSetsUpTheContext) {
  struct Case {
    bool fullscreen;
    std::string form, dc, context;
    int viewportWidth, viewportHeight;
  } cases[] = {{false, "1", "1001", "100", 484, 448}, {true, "3", "1003", "101", 1280, 1024}};
  OffscreenGL gl;
  ScopedFakeHost s;
  FakeHost& f = s.fake;
  FakeHost::Picture p{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}};
  f.pictures["Data\\ODD.BMP"] = p;
  f.pictures["Data\\LIGHTS.BMP"] = p;
  f.modes = {{0, 32, 1280, 1024, 60}};
  for (const auto& c : cases) {
    const int from = static_cast<int>(f.calls.size());
    frmMain form;
    OGLUtils::FullScreen = base::ToBool16(c.fullscreen);
    ASSERT_EQ(OGLUtils::OpenRenderWindow(form, 1280, 1024, 32, OGLUtils::FullScreen), base::True);
    EXPECT_EQ(std::to_string(OGLUtils::RenderContext), c.context);
    EXPECT_EQ(OGLUtils::FullScreen, base::ToBool16(c.fullscreen));
    const int current = f.IndexOf("wglMakeCurrent(" + c.dc + "|" + c.context + ")", from);
    const int show = f.IndexOf("Show(" + c.form + ")", from);
    ASSERT_GT(current, from);
    EXPECT_EQ(show, current + 1);
    EXPECT_EQ(f.calls[show + 1], "SetForegroundWindow(" + c.form + ")");
    EXPECT_EQ(f.calls[show + 2], "SetFocus(" + c.form + ")");
    // Projection and textures (through the picture box) once shown, the font last.
    EXPECT_GT(f.IndexOf("LoadPicture", from), show);
    EXPECT_LT(f.IndexOf("LoadPicture", from), f.IndexOf("CreateFontA", from));
    EXPECT_EQ(f.IndexOf("MessageBox", from), -1);
    EXPECT_EQ(f.IndexOf("SetWindowStateMaximized(" + c.form + ")", from) >= 0, c.fullscreen);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.viewportWidth);
    EXPECT_EQ(viewport[3], c.viewportHeight);
    EXPECT_TRUE(f.IsShown(form.Handle()));
    f.Close(form.Handle());
  }
}
