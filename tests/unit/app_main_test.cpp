#include "app/Main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/frmMain.h"
#include "dudes/mGameSetup.h"
#include "support/fake_host.h"
#include "support/run_main.h"
#include "support/work_dir.h"

using testing_support::FakeHost;
using testing_support::ScopedFakeHost;

namespace {

namespace fs = std::filesystem;

// Main reads its data relative to the working folder; each test gets its own.
class WorkingFolder {
 public:
  // dir_ is initialised before this body runs, so the relative paths here already land in the
  // temporary folder.
  explicit WorkingFolder(bool withWorld) {
    if (withWorld) {
      fs::create_directory("data");
      std::ofstream("data/world.txt") << "NUMPOLLIES 0\r\n";
    }
  }

 private:
  testing_support::ScopedWorkDir dir_{"main"};
};

// Should Main return instead of ending, this gives nullopt, which never equals the expected
// status, so the test fails.
std::optional<int> RunMain() { return testing_support::RunMainToEnd(); }

const char* kQuestion =
    "MessageBox(Would You Like To Run In Fullscreen Mode?|Start FullScreen?|0x24)";

}  // namespace

TEST(Main, MissingWorldEndsWithOneErrorBoxAfterTheDesktopIsBack) {
  ScopedFakeHost s;
  WorkingFolder folder(false);
  EXPECT_EQ(RunMain(), 1);
  ASSERT_EQ(s.fake.calls.size(), 3u);
  EXPECT_EQ(s.fake.calls[0], "RestoreDesktop");
  const std::string& box = s.fake.calls[1];
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(box.rfind("MessageBox(Run-time error '53':", 0), 0u) << box;
  EXPECT_NE(box.find("data/world.txt"), std::string::npos) << box;
  // The expected ending is 15 characters long, hence the 15.
  EXPECT_EQ(box.substr(box.size() - 15), "|Quorvale|0x10)") << box;
  EXPECT_EQ(s.fake.calls[2], "End(1)");
}

// A world's own pictures are announced before its triangles are read, so
// that they can be decoded meanwhile; the world's error still comes first,
// and nothing of its looks is read.
TEST(Main, TheLooksPicturesAreAnnouncedBeforeTheWorldAndItsErrorComesFirst) {
  ScopedFakeHost s;
  WorkingFolder folder(false);
  fs::create_directory("data");
  std::ofstream("data/materials.txt") << "MATERIALS 1\nPICTURES 1\nLOOK01.BMP\nRUNS 0\n";
  EXPECT_EQ(RunMain(), 1);
  ASSERT_EQ(s.fake.calls.size(), 4u);
  EXPECT_EQ(s.fake.calls[0], "PreparePictures(data/LOOK01.BMP|262144)");
  EXPECT_EQ(s.fake.calls[1], "RestoreDesktop");
  EXPECT_NE(s.fake.calls[2].find("data/world.txt"), std::string::npos) << s.fake.calls[2];
  EXPECT_EQ(s.fake.calls[3], "End(1)");
}

// The walkers are set up even when no window opens; the loop never runs.
TEST(Main, FirstOpeningFailingStillSetsUpTheGameThenEnds) {
  ScopedFakeHost s;
  WorkingFolder folder(true);
  s.fake.messageBoxAnswers = {host::IDNO};
  // A result of 0 makes the window opening fail, which leads to the error box and End(1).
  s.fake.choosePixelFormatResult = 0;
  EXPECT_EQ(RunMain(), 1);
  EXPECT_EQ(s.fake.calls,
            (std::vector<std::string>{kQuestion, "CreateForm(1)",
                                      "ChoosePixelFormat(1001|flags=0x25|color=32|depth=16)",
                                      "MessageBox(Can't Find A Suitable PixelFormat.|ERROR|0x30)",
                                      "End(1)"}));
  ASSERT_FALSE(mGameSetup::Dudes.empty());
  EXPECT_EQ(mGameSetup::Dudes[0].Name, "Player");
  EXPECT_EQ(OGLUtils::MainForm, nullptr);
  EXPECT_EQ(OGLUtils::FullScreen, base::False);
}

// Yes keeps the desktop's resolution at 32 bits per pixel.
TEST(Main, YesSwitchesToTheScreenSizeAt32Bits) {
  ScopedFakeHost s;
  WorkingFolder folder(true);
  s.fake.screenWidthPx = 1600;
  s.fake.screenHeightPx = 900;
  s.fake.currentMode = {0, 16, 1600, 900, 60};
  // The desktop runs at 16 bits, but a 32-bit mode of the same size is listed, so the fake host
  // lets the switch succeed.
  s.fake.modes = {{0, 16, 1600, 900, 60}, {0, 32, 1600, 900, 60}};
  s.fake.messageBoxAnswers = {host::IDYES};
  s.fake.choosePixelFormatResult = 0;  // stop after the switch and back
  EXPECT_EQ(RunMain(), 1);
  EXPECT_EQ(OGLUtils::FullScreen, base::True);
  // The first record asks for 32 bits; the second, after the opening fails, returns to the 16 bits
  // of currentMode.
  EXPECT_EQ(s.fake.CallsStartingWith("ChangeDisplaySettingsA"),
            (std::vector<std::string>{
                "ChangeDisplaySettingsA(1600x900x32@60|fields=0x1C0000|4)",
                "ChangeDisplaySettingsA(1600x900x16@60|fields=0x5C0000|4)"}));
  EXPECT_LT(s.fake.IndexOf("SetWindowStateMaximized(1)"), s.fake.IndexOf("ChoosePixelFormat"));
}

// Refusing both modes ends the program before any window is shown.
TEST(Main, RefusingWindowedModeEndsAtOnce) {
  ScopedFakeHost s;
  WorkingFolder folder(true);
  // Only a 16-bit mode is listed, so the switch to 32 bits fails. The first answer accepts
  // fullscreen and the second refuses the windowed mode offered instead.
  s.fake.modes = {{0, 16, 1280, 1024, 60}};
  s.fake.messageBoxAnswers = {host::IDYES, host::IDNO};
  EXPECT_EQ(RunMain(), 1);
  EXPECT_EQ(s.fake.IndexOf("ChoosePixelFormat"), -1);
  EXPECT_EQ(s.fake.IndexOf("RestoreDesktop"), -1);  // not an error box: the refusal's own
  EXPECT_EQ(s.fake.CallsStartingWith("MessageBox").back(),
            "MessageBox(Program Will Now Close.|ERROR|0x10)");
}
