// A world's own looks (data/materials.txt): read only when present, whole
// or not at all, every fault a run-time error naming the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/values.h"
#include "support/fake_host.h"
#include "support/work_dir.h"
#include "world/materials.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeHost;
using world_materials::Look;

// The looks and the triangle count are globals shared by every test in the process, so they are
// set before each test and emptied after it.
class WorldMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("data");
    // No world is read here; the count is set by hand. It is the upper bound for runs and triangle
    // numbers, and the fault cases below are worked out from this 10.
    OGLUtils::TriangleCount = 10;
    world_materials::Loaded = {};
  }
  void TearDown() override {
    OGLUtils::TriangleCount = 0;
    world_materials::Loaded = {};
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The file and the double's picture go under the same name, as the program asks for a look's
  // picture by its path with a forward slash.
  void Picture(const std::string& name, int w, int h) {
    Write("data/" + name, "stand-in");
    host_.fake.pictures["data/" + name] =
        FakeHost::Picture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0x00336699)};
  }

  testing_support::ScopedFakeHost host_;

 private:
  testing_support::ScopedWorkDir workDir_{"materials"};
};

// A missing file is no fault: the call returns without throwing and asks the host for no picture.
TEST_F(WorldMaterialsTest, AWorldWithoutTheFileHasNoLooksAndReadsNothing) {
  world_materials::LoadMaterials();
  EXPECT_FALSE(world_materials::Loaded.present);
  EXPECT_TRUE(world_materials::Loaded.runs.empty());
  EXPECT_TRUE(host_.fake.CallsStartingWith("LoadPicture").empty());
}

// The host is told the pictures a well-begun file names, to decode them
// while the world is read; a file whose head is wrong names none, and
// the read in earnest says what is wrong.
TEST_F(WorldMaterialsTest, ThePicturesAFileNamesAreAnnouncedBeforeItIsRead) {
  // The expected call lists the paths with "data/" in front and then 262144, which is 512 x 512
  // and the same total that the fault test below holds pictures to. One bad name in the head, such
  // as "../world.txt", stops the announcement of the good one before it as well.
  const struct Case {
    const char* text;  // nullptr: no file
    const char* announced;  // nullptr: no call
  } cases[] = {
      {nullptr, nullptr},
      {"MATERIALS 1\nPICTURES 2\nLOOK01.BMP\nlook-2.bmp\nRUNS 0\n",
       "PreparePictures(data/LOOK01.BMP|data/look-2.bmp|262144)"},
      // Only the head counts: a fault among the runs is found later.
      {"MATERIALS 1\nPICTURES 1\nLOOK01.BMP\nRUNS 1\nTWIRL 1 1\n",
       "PreparePictures(data/LOOK01.BMP|262144)"},
      {"MATERIALS 1\nPICTURES 0\nRUNS 0\n", nullptr},
      {"MATERIALS 2\nPICTURES 1\nLOOK01.BMP\n", nullptr},
      {"MATERIALS 1\nPICTURES 2\nLOOK01.BMP\n../world.txt\n", nullptr},
      {"MATERIALS 1\nPICTURES 99\nLOOK01.BMP\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    fs::remove("data/materials.txt");
    if (c.text) Write("data/materials.txt", c.text);
    // The double's record grows from case to case, so each case is judged by how many calls it
    // adds: one or none.
    const std::size_t before = host_.fake.CallsStartingWith("PreparePictures(").size();
    world_materials::PreparePictures();
    const auto calls = host_.fake.CallsStartingWith("PreparePictures(");
    // This has to stop the test on failure, because calls.back() below needs at least one call.
    ASSERT_EQ(calls.size(), before + (c.announced ? 1 : 0));
    if (c.announced) {
      EXPECT_EQ(calls.back(), c.announced);
    }
    EXPECT_TRUE(host_.fake.CallsStartingWith("LoadPicture").empty()) << "nothing decoded here";
    EXPECT_FALSE(world_materials::Loaded.present);
  }
}

TEST_F(WorldMaterialsTest, PicturesColoursAndCornerColoursAreReadInOrder) {
  Picture("LOOK01.BMP", 8, 4);
  Picture("look-2.bmp", 2, 2);
  // Lines beginning with '/', empty lines and spaces around the numbers are mixed in to show that
  // they change nothing in what is read.
  Write("data/materials.txt",
        "/ looks of a test\n"
        "MATERIALS 1\n"
        "PICTURES 2\n"
        "LOOK01.BMP\n"
        "\n"
        "look-2.bmp\n"
        "RUNS 3\n"
        "PICTURE 2 1 3\n"
        "COLOUR 255 128 0 5 2\n"
        "CORNERS 9 2\n"
        "1 2 3 4 5 6 7 8 9\n"
        "  10 11 12 13 14 15 16 17 18  \n"
        "/ the end\n");
  world_materials::LoadMaterials();
  const auto& m = world_materials::Loaded;
  ASSERT_TRUE(m.present);
  ASSERT_EQ(m.pictures.size(), 2u);
  EXPECT_EQ(m.pictures[0].width, 8);
  EXPECT_EQ(m.pictures[0].height, 4);
  // The stored pixels take three bytes each, 8 x 4 x 3 = 96, though the double hands over one
  // 32-bit value per pixel.
  EXPECT_EQ(m.pictures[0].pixels.size(), 8u * 4u * 3u);
  EXPECT_EQ(m.pictures[1].path, "data/look-2.bmp");
  ASSERT_EQ(m.runs.size(), 3u);
  EXPECT_EQ(m.runs[0].look, Look::Picture);
  // The file counts pictures and triangles from 1 and the loaded runs count from 0: picture 2 is
  // kept as 1, and first triangles 1, 5 and 9 as 0, 4 and 8.
  EXPECT_EQ(m.runs[0].picture, 1);
  EXPECT_EQ(m.runs[0].first, 0);
  EXPECT_EQ(m.runs[0].count, 3);
  EXPECT_EQ(m.runs[1].look, Look::Colour);
  EXPECT_EQ(m.runs[1].first, 4);
  EXPECT_EQ(m.runs[1].colour, (std::array<std::uint8_t, 3>{255, 128, 0}));
  EXPECT_EQ(m.runs[2].look, Look::Corners);
  EXPECT_EQ(m.runs[2].first, 8);
  EXPECT_EQ(m.runs[2].count, 2);
  ASSERT_EQ(m.corners.size(), 18u);
  // All corner colours lie in one array, and a run keeps the index where its own begin. A triangle
  // takes nine numbers, three for each corner, so 9 further on is the first number of the run's
  // second triangle.
  EXPECT_EQ(m.corners[m.runs[2].corners + 9], 10);
  EXPECT_EQ(m.corners[17], 18);
}

TEST_F(WorldMaterialsTest, EveryFaultNamesTheFileAndLineAndLeavesNoLooks) {
  Picture("A.BMP", 4, 4);
  Picture("WIDE.BMP", 513, 2);
  Picture("BIG.BMP", 512, 512);
  const std::string head = "MATERIALS 1\nPICTURES 1\nA.BMP\n";
  struct Case {
    const char* what;
    std::string text;
    // 0 leaves the file and line unchecked, for faults that lie in the picture itself.
    int line;
    const char* says;
  } cases[] = {
      {"header", "MATERIALS 2\n", 1, "the first data line is not the header MATERIALS 1"},
      {"too many pictures", "MATERIALS 1\nPICTURES 17\n", 2, "count of pictures 17 is not from 0 to 16"},
      {"a path", "MATERIALS 1\nPICTURES 1\n../A.BMP\n", 3, "ending in .BMP"},
      {"not a BMP", "MATERIALS 1\nPICTURES 1\nA.PNG\n", 3, "ending in .BMP"},
      {"missing picture", "MATERIALS 1\nPICTURES 1\nGONE.BMP\n", 0, "GONE.BMP"},
      {"a side too long", "MATERIALS 1\nPICTURES 1\nWIDE.BMP\n", 0, "at most 512 a side"},
      {"too many pixels", "MATERIALS 1\nPICTURES 3\nBIG.BMP\nBIG.BMP\nBIG.BMP\n", 4,
       "more than 262,144 pixels in all"},
      {"more runs than triangles", head + "RUNS 11\n", 4, "count of runs 11 is not from 0 to 10"},
      {"unknown look", head + "RUNS 1\nSHINY 1 1\n", 5, "PICTURE, COLOUR or CORNERS, not \"SHINY\""},
      {"no such picture", head + "RUNS 1\nPICTURE 2 1 1\n", 5, "picture 2 is not from 1 to 1"},
      {"picture 0", head + "RUNS 1\nPICTURE 0 1 1\n", 5, "picture 0 is not from 1 to 1"},
      {"past the world", head + "RUNS 1\nCOLOUR 1 2 3 9 3\n", 5, "triangle count 3 is not from 1 to 2"},
      {"first beyond", head + "RUNS 1\nCOLOUR 1 2 3 11 1\n", 5, "first triangle 11 is not from 1 to 10"},
      {"overlap", head + "RUNS 2\nCOLOUR 1 2 3 1 5\nCOLOUR 1 2 3 5 1\n", 6, "do not overlap"},
      {"out of order", head + "RUNS 2\nCOLOUR 1 2 3 5 1\nCOLOUR 1 2 3 1 1\n", 6, "go in order"},
      {"colour 256", head + "RUNS 1\nCOLOUR 1 256 3 1 1\n", 5, "colour 256 is not from 0 to 255"},
      {"a fraction", head + "RUNS 1\nCOLOUR 1 2.5 3 1 1\n", 5, "\"2.5\" is not a whole number"},
      {"numbers missing", head + "RUNS 1\nCOLOUR 1 2 1 1\n", 5, "a COLOUR run has 5 numbers, found 4"},
      {"corner line short", head + "RUNS 1\nCORNERS 1 1\n1 2 3 4 5 6 7 8\n", 6, "holds 9 numbers"},
      {"corners end early", head + "RUNS 1\nCORNERS 1 2\n1 2 3 4 5 6 7 8 9\n", 6,
       "ends before the corner colours"},
      {"ends early", head + "RUNS 2\nCOLOUR 1 2 3 1 1\n", 5, "the file ends before run 2"},
      {"goes on", head + "RUNS 0\nCOLOUR 1 2 3 1 1\n", 5, "goes on after its last run"},
      {"many words", head + "RUNS 1\nCOLOUR 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", 5,
       "more than 16 words"},
  };
  // The ranges in the messages follow from the 10 triangles: a run from 9 has 10 - 9 + 1 = 2 left,
  // so a count of 3 is refused. In the overlap case the first run covers 1 to 5, and the second
  // starts on 5. A file that stops too soon is reported at the last line it has.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("data/materials.txt", c.text);
    try {
      world_materials::LoadMaterials();
      // Reached only when the faulty file was accepted without an error.
      ADD_FAILURE() << "read";
    } catch (const base::RuntimeError& e) {
      const std::string box = e.BoxText();
      EXPECT_NE(box.find(c.says), std::string::npos) << box << " / " << e.Detail();
      if (c.line > 0) {
        EXPECT_EQ(e.File(), "data/materials.txt") << box;
        EXPECT_EQ(e.Line(), c.line) << box;
      }
    }
    // Many of these faults come after the pictures have been named, yet nothing may be left
    // behind: a caller that sees the error must not find half a set of looks.
    EXPECT_FALSE(world_materials::Loaded.present);
    EXPECT_TRUE(world_materials::Loaded.pictures.empty());
  }
}

}  // namespace
