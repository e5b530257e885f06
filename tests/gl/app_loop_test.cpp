// The frame loop and the fullscreen toggle, run on a real offscreen GL
// context with the host double standing in for windows and events.
#include "app/Main.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>

#include "app/frmMain.h"
#include "dudes/mGameSetup.h"
#include "input/mKeyboard.h"
#include "support/fake_host.h"
#include "support/gl_context.h"
#include "support/run_main.h"
#include "support/work_dir.h"

using testing_support::FakeHost;
using testing_support::OffscreenGL;
using testing_support::ScopedFakeHost;

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

constexpr int kEsc = 27, kUp = 38, kF1 = 112;

// A working folder with an empty world, two small pictures in the double's
// picture box, a desktop at 1280 x 1024 x 32 and the answer No at start.
class Loop : public ::testing::Test {
 protected:
  Loop() {
    fs::create_directory("data");
    std::ofstream("data/world.txt") << "// nothing but the title\r\nNUMPOLLIES 0\r\n";
    FakeHost::Picture p{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}};
    fake().pictures["Data\\ODD.BMP"] = p;
    fake().pictures["Data\\LIGHTS.BMP"] = p;
    fake().currentMode = {0, 32, 1280, 1024, 60};
    fake().modes = {{0, 32, 1280, 1024, 60}};
    fake().messageBoxAnswers = {host::IDNO};
  }

  FakeHost& fake() { return host_.fake; }

  void Then(std::function<void(FakeHost&)> batch) {
    fake().eventBatches.push_back(std::move(batch));
  }

  static std::optional<int> RunMain() { return testing_support::RunMainToEnd(); }

  // The loop's own calls, in order.
  Calls LoopCalls() const {
    Calls out;
    for (const auto& c : host_.fake.calls)
      for (const char* p : {"SwapBuffers", "DoEvents", "Close", "Destroyed", "Show(", "End"})
        if (c.rfind(p, 0) == 0) out.push_back(c);
    return out;
  }

  OffscreenGL gl_;
  ScopedFakeHost host_;

 private:
  testing_support::ScopedWorkDir dir_{"loop"};
};

// Paints the back buffer blue, so a later frame shows whether it was drawn.
void MarkBackBuffer() {
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

}  // namespace

// Esc seen in a pass: that pass draws its frame, but it is never presented
// and nobody moves, not even with an arrow held.
TEST_F(Loop, EscDrawsButNeitherPresentsNorAdvances) {
  double x = 0, z = 0;
  Then([&](FakeHost& f) {
    x = mGameSetup::Dudes[0].X;
    z = mGameSetup::Dudes[0].Z;
    f.KeyDown(kUp);
    f.KeyDown(kEsc);
    MarkBackBuffer();
  });
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(LoopCalls(), (Calls{"Show(1)", "SwapBuffers(1001)", "DoEvents", "Close(1)",
                                "Destroyed(1)", "End(0)"}));
  EXPECT_EQ(mGameSetup::Dudes[0].X, x);
  EXPECT_EQ(mGameSetup::Dudes[0].Z, z);
  EXPECT_EQ(gl_.PixelAt(gl_.ReadPixels(), 0, 0), 0xFFFFFFu);  // the Esc pass drew
  EXPECT_EQ(OGLUtils::MainForm, nullptr);
}

// Without Esc an arrow held moves the player; the user's close ends the loop
// after that pass, through the same teardown.
TEST_F(Loop, UserCloseEndsTheLoopAfterThePass) {
  double x = 0, z = 0;
  Then([&](FakeHost& f) {
    x = mGameSetup::Dudes[0].X;
    z = mGameSetup::Dudes[0].Z;
    f.KeyDown(kUp);
  });
  Then([](FakeHost& f) { f.UserClose(); });
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(LoopCalls(), (Calls{"Show(1)", "SwapBuffers(1001)", "DoEvents", "SwapBuffers(1001)",
                                "DoEvents", "Close(1)", "Destroyed(1)", "End(0)"}));
  EXPECT_TRUE(mGameSetup::Dudes[0].X != x || mGameSetup::Dudes[0].Z != z);
}

// F1 twice: windowed -> fullscreen -> windowed. The old window's teardown
// sees the old mode (so the fullscreen one is switched back), F1's entry is
// cleared, other keys and the walkers keep their state.
TEST_F(Loop, F1TogglesTheModeOnAFreshWindow) {
  Then([](FakeHost& f) {
    mGameSetup::Dudes[0].X = 42;
    mKeyboard::BlendOn = base::True;
    f.KeyDown(65);
    f.KeyDown(kF1);
  });
  Then([](FakeHost& f) {
    EXPECT_EQ(mKeyboard::KeyState[kF1], base::False);
    EXPECT_EQ(OGLUtils::FullScreen, base::True);
    f.KeyDown(kF1);
  });
  Then([](FakeHost& f) { f.KeyDown(kEsc); });
  EXPECT_EQ(RunMain(), 0);

  EXPECT_EQ(OGLUtils::FullScreen, base::False);
  EXPECT_EQ(mKeyboard::KeyState[kF1], base::False);
  EXPECT_EQ(mKeyboard::KeyState[65], base::True);
  EXPECT_EQ(mKeyboard::BlendOn, base::True);
  EXPECT_EQ(mGameSetup::Dudes[0].X, 42.0);  // no second set-up
  // Form 2 is the never-shown picture box the textures are decoded in.
  EXPECT_EQ(LoopCalls(),
            (Calls{"Show(1)", "SwapBuffers(1001)", "DoEvents", "Close(1)", "Destroyed(1)",
                   "Show(3)", "SwapBuffers(1003)", "DoEvents", "Close(3)", "Destroyed(3)",
                   "Show(4)", "SwapBuffers(1004)", "DoEvents", "Close(4)", "Destroyed(4)",
                   "End(0)"}));
  EXPECT_EQ(fake().CallsStartingWith("SetWindowStateMaximized"),
            Calls{"SetWindowStateMaximized(3)"});
  const int restore = fake().IndexOf("ChangeDisplaySettingsA(1280x1024x32@60|fields=0x5C0000");
  EXPECT_GT(restore, fake().IndexOf("Close(3)"));
  EXPECT_LT(restore, fake().IndexOf("Destroyed(3)"));
  EXPECT_EQ(fake().displayChanges.size(), 2u);
}

// A window that cannot be opened at the toggle is closed, which ends the
// program; its second teardown repeats only the display restore.
TEST_F(Loop, FailedReopeningEndsTheProgram) {
  Then([](FakeHost& f) {
    f.KeyDown(kF1);
    f.choosePixelFormatResult = 0;
  });
  EXPECT_EQ(RunMain(), 1);
  const int box = fake().IndexOf("MessageBox(Can't Find A Suitable PixelFormat.|ERROR|0x30)");
  ASSERT_GT(box, 0);
  EXPECT_GT(fake().IndexOf("Close(3)"), box);
  EXPECT_EQ(fake().calls.back(), "End(1)");
  EXPECT_EQ(fake().displayChanges.size(), 3u);  // in, back, back again
  EXPECT_EQ(fake().IndexOf("SwapBuffers(1003)"), -1);
}

// Any failure inside the loop: the desktop back, one box naming it, status 1.
TEST_F(Loop, AFailureInsideTheLoopGivesOneErrorBox) {
  struct Case {
    const char* what;
    std::function<void(FakeHost&)> fault;
    std::string boxText;
  } cases[] = {
      {"run-time error", [](FakeHost& f) { f.KeyDown(300); },
       "Run-time error '9':\n\nSubscript out of range\n\nindex 300"},
      {"out of memory", [](FakeHost&) { throw std::bad_alloc(); },
       "Run-time error '7':\n\nOut of memory"},
      {"other fault", [](FakeHost&) { throw std::logic_error("boom"); },
       "Run-time error '51':\n\nInternal error\n\nboom"},
  };
  for (const auto& c : cases) {
    fake().calls.clear();
    fake().messageBoxAnswers = {host::IDNO};
    Then(c.fault);
    EXPECT_EQ(RunMain(), 1) << c.what;
    const Calls& calls = fake().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
              (Calls{"RestoreDesktop", "MessageBox(" + c.boxText + "|Quorvale|0x10)", "End(1)"}))
        << c.what;
    EXPECT_EQ(fake().CallsStartingWith("MessageBox").size(), 2u) << c.what;  // question + error
  }
}

// Resizing keeps the projection on the client area.
TEST(MainWindowGL, ResizeSetsTheProjectionToTheClientSize) {
  OffscreenGL gl;
  ScopedFakeHost s;
  s.fake.screenWidthPx = 640;
  s.fake.screenHeightPx = 480;
  frmMain form;
  GLint viewport[4];
  form.Form_Resize();
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 484);
  EXPECT_EQ(viewport[3], 448);
  s.fake.SetWindowStateMaximized(form.Handle());
  s.fake.Show(form.Handle());  // runs Form_Resize
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 480);
}
