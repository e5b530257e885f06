/*
 * Drives a frmMain through its event handlers and checks the effects in the fake host's call log
 * and in the global key, cursor and GL state. In each test the fake host is declared before the
 * form, because constructing a form already calls CreateForm on the installed host.
 */
#include "app/frmMain.h"

#include <gtest/gtest.h>

#include "app/Main.h"
#include "dudes/mGameSetup.h"
#include "input/mCursor.h"
#include "input/mKeyboard.h"
#include "platform/render_window.h"
#include "support/fake_host.h"

using testing_support::ScopedFakeHost;

TEST(MainWindow, CreatesItsHostWindowWithItselfAsTheHandlers) {
  ScopedFakeHost s;
  frmMain form;
  EXPECT_EQ(s.fake.calls, std::vector<std::string>{"CreateForm(1)"});
  EXPECT_EQ(form.Handle(), 1u);
  EXPECT_EQ(s.fake.forms.at(1).events, &form);
  EXPECT_FALSE(s.fake.IsShown(form.Handle()));
}

TEST(MainWindow, KeysWriteTheirEntries) {
  ScopedFakeHost s;
  frmMain form;
  // 0 and 255 are the two ends of the key table.
  for (int code : {0, 16, 17, 27, 38, 112, 255}) {
    const auto vk = static_cast<std::int16_t>(code);
    // Auto-repeat sends many downs; one up still clears the entry.
    form.Form_KeyDown(vk, 0);
    form.Form_KeyDown(vk, 1);
    EXPECT_EQ(mKeyboard::KeyState[code], base::True) << code;
    form.Form_KeyUp(vk, 0);
    EXPECT_EQ(mKeyboard::KeyState[code], base::False) << code;
  }
}

TEST(MainWindow, KeyCodeOutsideTheTableIsASubscriptError) {
  ScopedFakeHost s;
  frmMain form;
  // -1 and 256 lie just past either end of the table, and -32768 is the lowest value the parameter
  // can hold.
  for (int code : {-1, 256, 300, -32768}) {
    for (bool down : {true, false}) {
      try {
        if (down)
          form.Form_KeyDown(static_cast<std::int16_t>(code), 0);
        else
          form.Form_KeyUp(static_cast<std::int16_t>(code), 0);
        ADD_FAILURE() << "code " << code << " was accepted";
      } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.Kind(), base::ErrorKind::SubscriptOutOfRange) << code;
      }
    }
  }
}

TEST(MainWindow, MouseMovesTrackThePointerOverThisWindow) {
  ScopedFakeHost s;
  mGameSetup::SetupGame();
  // A second form, created first, shows that only the caption of the form receiving the event
  // changes.
  frmMain other;
  frmMain form;
  form.Form_MouseMove(0, 0, 100.0f, 50.0f);
  // The first move only sets a starting point; the checks use differences, so they don't depend on
  // the offsets it leaves. From (100, 50) to (130, 40) is 30 right and 10 up, since window y grows
  // downwards.
  const std::int16_t x = mCursor::MouseOffsetX, y = mCursor::MouseOffsetY;
  form.Form_MouseMove(1, 2, 130.0f, 40.0f);
  EXPECT_EQ(mCursor::MouseOffsetX - x, 30);   // right is positive
  EXPECT_EQ(mCursor::MouseOffsetY - y, 10);   // up is positive
  EXPECT_EQ(s.fake.Caption(other.Handle()), "Quorvale");
  EXPECT_EQ(s.fake.Caption(form.Handle()).rfind("Quorvale - ", 0), 0u);
}

TEST(MainWindow, ClosingRunsTheTeardownBeforeTheWindowGoes) {
  ScopedFakeHost s;
  frmMain form;
  OGLUtils::FullScreen = base::False;
  OGLUtils::RenderContext = 7;
  // Drops the CreateForm entry so that the log holds the closing sequence alone.
  s.fake.calls.clear();
  s.fake.Close(form.Handle());
  EXPECT_EQ(s.fake.calls, (std::vector<std::string>{"Close(1)", "wglMakeCurrent(0|0)",
                                                     "wglDeleteContext(7)", "Destroyed(1)"}));
  EXPECT_FALSE(s.fake.IsShown(form.Handle()));
}
