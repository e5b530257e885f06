// A world's own start (data/start.txt): read only when present, whole or
// not at all, every fault a run-time error naming the file and line; the
// player stands there when the game is set up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/values.h"
#include "dudes/mGameSetup.h"
#include "support/fake_host.h"
#include "support/work_dir.h"
#include "world/first_view.h"
#include "world/materials.h"
#include "world/start.h"

namespace {

namespace fs = std::filesystem;

// Checks how the player's start is read from data/start.txt and applied. Each test gets a fresh
// fixture and an empty data directory, writes a file or none, then loads it through LoadMaterials
// or LoadStart. The result lies in the global world_start::Loaded, which SetupPlayer is expected
// to turn into the first dude's position and bearings, so loading must come before setup. As that
// global outlives a test, it is cleared on both sides of each one.
class WorldStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("data");
    world_start::Loaded = {};
  }
  void TearDown() override { world_start::Loaded = {}; }
  static void Write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load. Opening truncates, so each write replaces the last.
    std::ofstream("data/start.txt", std::ios::binary) << text;
  }

  testing_support::ScopedFakeHost host_;

 private:
  // Being a member, it is built before SetUp makes the relative data directory and destroyed after
  // TearDown.
  testing_support::ScopedWorkDir workDir_{"start"};
};

TEST_F(WorldStartTest, WithoutTheFileThePlayerStartsWhereEveryWorldStarts) {
  world_materials::LoadMaterials();
  EXPECT_FALSE(world_start::Loaded.present);
  mGameSetup::SetupPlayer();
  const auto& d = mGameSetup::Dudes[0];
  EXPECT_EQ(d.X, FirstView::kStartX);
  EXPECT_EQ(d.Y, FirstView::kStartY);
  EXPECT_EQ(d.Z, FirstView::kStartZ);
  EXPECT_EQ(d.maBearing(), FirstView::kFacingDegrees);
  EXPECT_EQ(d.XZBearing, FirstView::kPitchDegrees);
}

TEST_F(WorldStartTest, TheFileSetsThePlayersFeetAndFacingWithTheWorldsLooks) {
  Write("/ where the player starts\nSTART 1\n\n  AT -12.5 +40.25e1  \nFACING -30\n/ end\n");
  // LoadStart is not called here: loading the materials must bring the start in too.
  world_materials::LoadMaterials();
  ASSERT_TRUE(world_start::Loaded.present);
  mGameSetup::SetupPlayer();
  const auto& d = mGameSetup::Dudes[0];
  EXPECT_EQ(d.X, -12.5);
  // +40.25e1 is 402.5; both coordinates are exact in binary, so plain equality holds.
  EXPECT_EQ(d.Z, 402.5);
  EXPECT_EQ(d.Y, FirstView::kStartY) << "on the ground";
  // -30 comes back as -30 + 360 = 330.
  EXPECT_EQ(d.maBearing(), 330.0f) << "turned as any bearing is";
  EXPECT_EQ(d.XZBearing, FirstView::kPitchDegrees) << "the look up stays";
}

TEST_F(WorldStartTest, EveryFaultNamesTheFileAndLineAndLeavesTheUsualStart) {
  // A line of 0 means the number is not checked; says is a fragment of the message, not all of it.
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"empty", "", 0, "the file ends before the START header"},
      {"version", "START 2\n", 1, "the first data line is not the header START 1"},
      {"no AT", "START 1\nFACING 3\n", 2, "should read AT and two numbers"},
      {"one number", "START 1\nAT 3\n", 2, "should read AT and two numbers"},
      {"ends early", "START 1\nAT 1 2\n", 2, "the file ends before the FACING line"},
      {"no facing number", "START 1\nAT 1 2\nFACING\n", 3, "FACING and a number"},
      {"not a number", "START 1\nAT 1 x2\nFACING 0\n", 2, "the Z \"x2\" is not a number"},
      {"hexadecimal", "START 1\nAT 0x10 2\nFACING 0\n", 2, "the X \"0x10\" is not a number"},
      {"infinity", "START 1\nAT inf 2\nFACING 0\n", 2, "the X \"inf\" is not a number"},
      {"NaN", "START 1\nAT 1 2\nFACING nan\n", 3, "the facing \"nan\" is not a number"},
      {"far away", "START 1\nAT 1000001 2\nFACING 0\n", 2, "the X 1000001 is not from -1,000,000"},
      {"beyond double", "START 1\nAT 1 -1e999\nFACING 0\n", 2, "the Z -1e999 is not from"},
      {"more than a turn", "START 1\nAT 1 2\nFACING 361\n", 3, "the facing 361 is not from -360 to 360"},
      {"goes on", "START 1\nAT 1 2\nFACING 0\nAT 3 4\n", 4, "goes on after its FACING line"},
      {"many words", "START 1\nAT 1 2 3 4 5\n", 2, "more than 4 words"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    try {
      world_start::LoadStart();
      // Reached only if the faulty text loaded; the failure is not fatal, so later cases still
      // run.
      ADD_FAILURE() << "read";
    } catch (const base::RuntimeError& e) {
      const std::string box = e.BoxText();
      EXPECT_NE(box.find(c.says), std::string::npos) << box << " / " << e.Detail();
      EXPECT_EQ(e.File(), "data/start.txt") << box;
      if (c.line > 0) {
        EXPECT_EQ(e.Line(), c.line) << box;
      }
    }
    // Nothing resets Loaded between cases, so a start kept from one would show in those after it.
    EXPECT_FALSE(world_start::Loaded.present);
  }
  // Anything but a regular file is refused by name, as any data file is.
  fs::remove("data/start.txt");
  // The file had to go first, as a directory cannot take a name in use.
  fs::create_directory("data/start.txt");
  EXPECT_THROW(world_start::LoadStart(), base::RuntimeError);
  EXPECT_FALSE(world_start::Loaded.present);
}

}  // namespace
