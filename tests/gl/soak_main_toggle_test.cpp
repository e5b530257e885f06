// Two hundred F1 presses through the frame loop itself, on the host double
// with one real GL context standing in for every window's. Each window the
// loop opens must be closed and its context released before the next one
// opens; the fullscreen mode is switched back at every other closing; and
// since every window's glyph lists land in the one real context here, any
// list a closed window left behind would still be found in it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/Main.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "support/run_main.h"
#include "support/gl_context.h"

using testing_support::FakeHost;

namespace {

namespace fs = std::filesystem;

constexpr int kToggles = 200;
constexpr int kEsc = 27, kF1 = 112;

int Count(const FakeHost& f, const std::string& prefix) {
  return static_cast<int>(f.CallsStartingWith(prefix).size());
}

class MainToggleSoak : public ::testing::Test {
 protected:
  MainToggleSoak() {
    std::string pattern = (fs::temp_directory_path() / "quorvale-mainsoak-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = fs::current_path();
    fs::create_directory(dir_ / "data");
    std::ofstream(dir_ / "data" / "world.txt") << "NUMPOLLIES 0\r\n";
    fs::current_path(dir_);
    FakeHost& f = host_.fake;
    FakeHost::Picture p{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}};
    f.pictures["Data\\ODD.BMP"] = p;
    f.pictures["Data\\LIGHTS.BMP"] = p;
    f.currentMode = {0, 32, 1280, 1024, 60};
    f.modes = {{0, 32, 1280, 1024, 60}};
    f.messageBoxAnswers = {host::IDNO};
  }
  ~MainToggleSoak() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  testing_support::OffscreenGL gl_;
  testing_support::ScopedFakeHost host_;
  fs::path dir_, old_;
};

}  // namespace

TEST_F(MainToggleSoak, EveryWindowOfTwoHundredTogglesIsReleasedBeforeTheNext) {
  FakeHost& f = host_.fake;
  std::set<std::uint32_t> listBases;
  // Each pass's events: F1 again, as a user would press it once the new
  // window is up; then Esc.
  for (int i = 0; i < kToggles; ++i)
    f.eventBatches.push_back([&](FakeHost& h) {
      listBases.insert(mFont::FontListBase);
      // Exactly one window is open, with exactly one live context.
      EXPECT_EQ(Count(h, "wglCreateContext(") - Count(h, "wglDeleteContext("), 1);
      h.KeyDown(kF1);
    });
  f.eventBatches.push_back([](FakeHost& h) { h.KeyDown(kEsc); });

  EXPECT_EQ(testing_support::RunMainToEnd(), 0);
  ASSERT_EQ(Count(f, "SwapBuffers("), kToggles + 1) << "every window drew";

  // Every main window was closed and destroyed; only the never-shown
  // picture box is left.
  int open = 0;
  for (const auto& [id, form] : f.forms)
    if (form.shown && !form.closed) ++open;
  EXPECT_EQ(open, 0);
  EXPECT_EQ(Count(f, "Destroyed("), kToggles + 1);

  // One context per window, all released, none current.
  EXPECT_EQ(Count(f, "wglCreateContext("), kToggles + 1);
  EXPECT_EQ(Count(f, "wglDeleteContext("), kToggles + 1);
  EXPECT_EQ(f.currentContext, 0u);

  // Half the windows were fullscreen: each switched the display and was
  // switched back at its closing, so the desktop ends as it began.
  EXPECT_EQ(Count(f, "ChangeDisplaySettingsA("), kToggles);
  EXPECT_EQ(f.currentMode.dmPelsWidth, 1280u);
  EXPECT_EQ(f.currentMode.dmPelsHeight, 1024u);
  EXPECT_EQ(f.cursorCounter, 1) << "the fullscreen closings left the cursor shown";

  // Every font object made for a window's glyphs was deleted again.
  EXPECT_EQ(Count(f, "CreateFontA("), Count(f, "DeleteObject("));

  // The glyph lists of every window were deleted with it: none of them is
  // left in the context that held them all.
  EXPECT_EQ(listBases.size(), static_cast<std::size_t>(kToggles));
  for (std::uint32_t base : listBases)
    for (std::uint32_t c = 0; c < 256; ++c) EXPECT_EQ(glIsList(base + c), GL_FALSE) << base + c;
}
