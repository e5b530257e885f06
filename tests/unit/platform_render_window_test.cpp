/*
 * Checks the opening and closing of the GL window by comparing the fake host's log with the
 * expected calls. Opening optionally enters fullscreen, then chooses and sets a pixel format,
 * creates a context and makes it current; a failing step undoes the earlier ones and returns
 * false. Closing restores the display if the window is fullscreen, then releases and deletes the
 * context. Both sides share OGLUtils::FullScreen and OGLUtils::RenderContext, which outlive a test
 * and so are set before a close that depends on them.
 */
#include "platform/render_window.h"

#include <gtest/gtest.h>

#include "app/Main.h"
#include "app/frmMain.h"
#include "platform/display_mode.h"
#include "support/fake_host.h"

using testing_support::FakeHost;
using testing_support::ScopedFakeHost;

namespace {

using Calls = std::vector<std::string>;

// Strings the parts together into one expected log. An empty part adds nothing, so a step without
// a teardown can use the same formula as one with it.
Calls Join(std::initializer_list<Calls> parts) {
  Calls out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A display that lists the desktop mode, so fullscreen succeeds.
void DesktopAt1280(FakeHost& f) {
  f.currentMode = {0, 32, 1280, 1024, 60};
  f.modes = {{0, 32, 1280, 1024, 60}};
}

// The desktop mode is recorded before the switch, since afterwards its values would be gone. The
// window is maximized once the switch has succeeded.
const Calls kEnterFullscreen = {
    "CreateICA(DISPLAY||)",      "GetDeviceCaps(9000|8)",
    "GetDeviceCaps(9000|10)",    "GetDeviceCaps(9000|12)",
    "GetDeviceCaps(9000|116)",   "DeleteDC(9000)",
    "ChangeDisplaySettingsA(1280x1024x32@60|fields=0x1C0000|4)",
    "SetWindowStateMaximized(1)"};
// The mask has the rate bit here, unlike on entering, because the recorded 60 Hz is found in the
// list. The cursor calls assume a counter that starts at 0.
const Calls kRestoreFullscreen = {
    "ChangeDisplaySettingsA(1280x1024x32@60|fields=0x5C0000|4)", "ShowCursor(FALSE)=-1",
    "ShowCursor(TRUE)=0", "ShowCursor(TRUE)=1"};

}  // namespace

// Each failing step tears down what was built (the display mode first, then
// the context) before its message, and nothing later runs.
TEST(RenderWindow, EachFailingStepTearsDownThenTells) {
  struct Step {
    const char* message;
    std::function<void(FakeHost&)> breakIt;
    Calls stepsRun;       // from ChoosePixelFormat on, up to the failing call
    // Empty for the first three steps, as no context exists yet. If activation fails, context 100
    // has already been created and must be released and deleted.
    Calls contextTeardown;
  } steps[] = {
      {"Can't Find A Suitable PixelFormat.", [](FakeHost& f) { f.choosePixelFormatResult = 0; },
       {"ChoosePixelFormat(1001|flags=0x25|color=32|depth=16)"},
       {}},
      {"Can't Set The PixelFormat.", [](FakeHost& f) { f.setPixelFormatResult = 0; },
       {"ChoosePixelFormat(1001|flags=0x25|color=32|depth=16)", "SetPixelFormat(1001|1)"},
       {}},
      {"Can't Create A GL Rendering Context.", [](FakeHost& f) { f.createContextFails = true; },
       {"ChoosePixelFormat(1001|flags=0x25|color=32|depth=16)", "SetPixelFormat(1001|1)",
        "wglCreateContext(1001)"},
       {}},
      {"Can't Activate The GL Rendering Context.", [](FakeHost& f) { f.makeCurrentResult = 0; },
       {"ChoosePixelFormat(1001|flags=0x25|color=32|depth=16)", "SetPixelFormat(1001|1)",
        "wglCreateContext(1001)", "wglMakeCurrent(1001|100)"},
       {"wglMakeCurrent(0|0)", "wglDeleteContext(100)"}},
  };
  for (const auto& step : steps) {
    for (bool fullscreen : {false, true}) {
      ScopedFakeHost s;
      DesktopAt1280(s.fake);
      step.breakIt(s.fake);
      // Declared after the fake, so the form is destroyed while the fake is still there.
      frmMain form;
      OGLUtils::FullScreen = base::ToBool16(fullscreen);
      // The global itself is passed as the flag. If the fallback turns it false, the teardown
      // reads the same variable and knows there is no display mode to restore.
      const base::Bool16 ok = OGLUtils::OpenRenderWindow(form, 1280, 1024, 32, OGLUtils::FullScreen);
      const Calls message = {std::string("MessageBox(") + step.message + "|ERROR|0x30)"};
      const Calls expected =
          fullscreen ? Join({{"CreateForm(1)"}, kEnterFullscreen, step.stepsRun, kRestoreFullscreen,
                             step.contextTeardown, message})
                     : Join({{"CreateForm(1)"}, step.stepsRun, step.contextTeardown, message});
      EXPECT_EQ(ok, base::False) << step.message;
      // Equality of the whole log also shows that nothing runs after the message, such as a later
      // setup step or the showing of the window.
      EXPECT_EQ(s.fake.calls, expected) << step.message << (fullscreen ? " (fullscreen)" : "");
      EXPECT_EQ(OGLUtils::RenderContext, 0u);
      EXPECT_FALSE(s.fake.IsShown(form.Handle()));
    }
  }
}

TEST(RenderWindow, AsksForADoubleBufferedRgbaFormatWithDepth) {
  ScopedFakeHost s;
  s.fake.choosePixelFormatResult = 0;  // stop right after the request
  frmMain form;
  base::Bool16 windowed = base::False;
  // A depth of 24, not the 32 used elsewhere, proves that the argument reaches the request instead
  // of a fixed value.
  OGLUtils::OpenRenderWindow(form, 1280, 1024, 24, windowed);
  const host::PixelFormatDescriptor& p = s.fake.lastPixelFormatRequest;
  EXPECT_EQ(p.nSize, 40);
  EXPECT_EQ(p.nVersion, 1);
  EXPECT_EQ(p.dwFlags, 0x25u);
  EXPECT_EQ(p.iPixelType, 0);
  EXPECT_EQ(p.cColorBits, 24);
  EXPECT_EQ(p.cDepthBits, 16);
  // These fields are unsigned bytes in the Windows structure, so a sum of zero means each of them
  // is zero.
  EXPECT_EQ(p.cAlphaBits + p.cAccumBits + p.cStencilBits + p.cAuxBuffers + p.iLayerType, 0);
}

// Yes at the fallback question: the window goes on windowed, so its
// teardown leaves the display alone, and the caller's flag reads false.
TEST(RenderWindow, FallbackYesOpensWindowedAndRestoresNothing) {
  ScopedFakeHost s;
  s.fake.modes = {{0, 16, 1280, 1024, 60}};
  s.fake.messageBoxAnswers = {host::IDYES};
  // Failing at the pixel format makes the teardown run at once, so the test can see whether it
  // touches the display.
  s.fake.choosePixelFormatResult = 0;
  frmMain form;
  OGLUtils::FullScreen = base::True;
  OGLUtils::OpenRenderWindow(form, 1280, 1024, 32, OGLUtils::FullScreen);
  EXPECT_EQ(OGLUtils::FullScreen, base::False);
  EXPECT_EQ(s.fake.IndexOf("SetWindowStateMaximized"), -1);
  EXPECT_EQ(s.fake.displayChanges.size(), 1u);  // the refused switch only
  EXPECT_TRUE(s.fake.CallsStartingWith("ShowCursor").empty());
}

// The end of the program is raised inside the mode switch and passes through OpenRenderWindow, so
// neither a pixel format nor the window may show up in the log.
TEST(RenderWindow, FallbackNoEndsBeforeAnyPixelFormat) {
  ScopedFakeHost s;
  s.fake.modes = {{0, 16, 1280, 1024, 60}};
  s.fake.messageBoxAnswers = {host::IDNO};
  frmMain form;
  OGLUtils::FullScreen = base::True;
  EXPECT_THROW(OGLUtils::OpenRenderWindow(form, 1280, 1024, 32, OGLUtils::FullScreen),
               FakeHost::Ended);
  EXPECT_EQ(s.fake.IndexOf("ChoosePixelFormat"), -1);
  EXPECT_EQ(s.fake.IndexOf("Show("), -1);
}

TEST(RenderWindow, CloseTwiceReleasesTheContextOnce) {
  struct Case {
    bool fullscreen;
    // The first close sets the context to zero, and the second then skips both wgl calls. The
    // fullscreen flag stays set, so the display is restored both times. The second cursor run
    // starts from 1 and therefore needs two hides, to 0 and to -1, before the two shows.
    Calls expected;
  } cases[] = {
      {false, {"wglMakeCurrent(0|0)", "wglDeleteContext(7)"}},
      {true, Join({kRestoreFullscreen, {"wglMakeCurrent(0|0)", "wglDeleteContext(7)"},
                   {"ChangeDisplaySettingsA(1280x1024x32@60|fields=0x5C0000|4)",
                    "ShowCursor(FALSE)=0", "ShowCursor(FALSE)=-1", "ShowCursor(TRUE)=0",
                    "ShowCursor(TRUE)=1"}})},
  };
  for (const auto& c : cases) {
    ScopedFakeHost s;
    DesktopAt1280(s.fake);
    // Fills the recorded mode that a fullscreen close restores. The log is then cleared, so that
    // these queries don't count as part of the close.
    OGLUtils::SaveDisplayMode();
    s.fake.calls.clear();
    OGLUtils::FullScreen = base::ToBool16(c.fullscreen);
    // The handle is simply assigned, as closing needs a non-zero value and not a context that was
    // really opened.
    OGLUtils::RenderContext = 7;
    OGLUtils::CloseRenderWindow();
    EXPECT_EQ(OGLUtils::RenderContext, 0u);
    OGLUtils::CloseRenderWindow();
    EXPECT_EQ(s.fake.calls, c.expected) << (c.fullscreen ? "fullscreen" : "windowed");
  }
}

// A result of 0 marks a failed call. Its message follows directly, and a failed release must not
// keep the delete from being tried, so the last row gets both boxes.
TEST(RenderWindow, ShutdownFailuresAreToldAndTheTeardownGoesOn) {
  struct Case {
    int release, del;
    Calls expected;
  } cases[] = {
      {0, 1,
       {"wglMakeCurrent(0|0)", "MessageBox(Release Of DC And RC Failed.|SHUTDOWN ERROR|0x40)",
        "wglDeleteContext(7)"}},
      {1, 0,
       {"wglMakeCurrent(0|0)", "wglDeleteContext(7)",
        "MessageBox(Release Rendering Context Failed.|SHUTDOWN ERROR|0x40)"}},
      {0, 0,
       {"wglMakeCurrent(0|0)", "MessageBox(Release Of DC And RC Failed.|SHUTDOWN ERROR|0x40)",
        "wglDeleteContext(7)",
        "MessageBox(Release Rendering Context Failed.|SHUTDOWN ERROR|0x40)"}},
  };
  for (const auto& c : cases) {
    ScopedFakeHost s;
    s.fake.releaseCurrentResult = c.release;
    s.fake.deleteContextResult = c.del;
    OGLUtils::FullScreen = base::False;
    OGLUtils::RenderContext = 7;
    OGLUtils::CloseRenderWindow();
    EXPECT_EQ(s.fake.calls, c.expected);
    // The handle is cleared even when the delete failed, so a further close wouldn't try the same
    // context again.
    EXPECT_EQ(OGLUtils::RenderContext, 0u);
  }
}
