// The world maker's check: one line for the world and for each picture,
// named as found on disk, or the error box's line and status 1; and never a
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/world_check.h"
#include "host/box_line.h"
#include "support/fake_host.h"
#include "support/run_main.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeHost;

// A unit square cut along its diagonal. Each triangle takes three vertex lines of five numbers, so
// the count of 2 in the header calls for the six lines that follow.
constexpr const char* kTwoTriangles =
    "NUMPOLLIES 2\n"
    "0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n"
    "0 0 0 0 0\n1 1 0 1 1\n0 1 0 0 1\n";

// Only the size matters to the lines printed, so every pixel is alike. The cast comes before the
// product so that it is worked out in size_t and not in int.
FakeHost::Picture Solid(int w, int h) {
  return FakeHost::Picture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0x00336699)};
}

// A working folder of its own with the host double; the pictures the double
// decodes are also put on disk under the names given, so the lines can
// name what is found there.
class WorldCheckTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the process is already in the test's own folder
  // and "data" is made there.
  void SetUp() override { fs::create_directory("data"); }

  // The stream is a temporary and closes at the end of the statement, so the whole text is on disk
  // before the next step reads it. The folder in the path has to exist already.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The file's bytes are no picture: the size comes from the double, which is keyed by the name
  // the program asks for, while the file only gives the name on disk. The two may differ in slash
  // and in case.
  void Picture(const std::string& onDisk, const std::string& asAsked, int w, int h) {
    Write(onDisk, "stand-in");
    host_.fake.pictures[asAsked] = Solid(w, h);
  }
  void ShippedPictures() {
    Picture("data/ODD.BMP", "Data\\ODD.BMP", 64, 32);
    Picture("data/LIGHTS.BMP", "Data\\LIGHTS.BMP", 16, 16);
  }
  int Check() { return app::CheckWorld(out_, err_); }
  // Each name is a prefix looked up in the double's record of calls, so a longer name that begins
  // the same way counts too.
  void ExpectNoWindow() {
    for (const char* call : {"Show", "ChoosePixelFormat", "MessageBox", "ChangeDisplaySettings",
                             "wglCreateContext", "End"})
      EXPECT_TRUE(host_.fake.CallsStartingWith(call).empty()) << call;
  }

  // Both streams keep what earlier checks wrote, so a test that calls Check() again must empty a
  // stream before comparing the whole of it.
  std::ostringstream out_, err_;
  testing_support::ScopedFakeHost host_;

 private:
  testing_support::ScopedWorkDir workDir_{"check"};
};

TEST_F(WorldCheckTest, AGoodWorldGivesOneLineForTheWorldAndEachPicture) {
  Write("data/world.txt", kTwoTriangles);
  ShippedPictures();
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(out_.str(),
            "data/world.txt: 2 triangles\n"
            "data/ODD.BMP: 64 x 32\n"
            "data/LIGHTS.BMP: 16 x 16\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(host_.fake.CallsStartingWith("LoadPicture").size(), 2u);
  ExpectNoWindow();
}

TEST_F(WorldCheckTest, AWorldsOwnLooksGetALineOfTheirOwnAndTheirFaultsTheBoxsLine) {
  Write("data/world.txt", kTwoTriangles);
  ShippedPictures();
  Picture("data/LOOK01.BMP", "data/LOOK01.BMP", 4, 4);
  // The run puts picture 1 on triangles from 1, two of them, which is the whole world of two.
  Write("data/materials.txt", "MATERIALS 1\nPICTURES 1\nLOOK01.BMP\nRUNS 1\nPICTURE 1 1 2\n");
  EXPECT_EQ(Check(), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "data/world.txt: 2 triangles\n"
            "data/ODD.BMP: 64 x 32\n"
            "data/LIGHTS.BMP: 16 x 16\n"
            "data/materials.txt: 1 picture, 1 run\n"
            "data/LOOK01.BMP: 4 x 4\n");
  out_.str("");
  // The run starts at triangle 2 and asks for two, but a world of 2 has only 2 - 2 + 1 = 1 left
  // from there, hence "from 1 to 1".
  Write("data/materials.txt", "MATERIALS 1\nPICTURES 0\nRUNS 1\nCOLOUR 1 2 3 2 2\n");
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err_.str().find("data/materials.txt"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("triangle count 2 is not from 1 to 1"), std::string::npos) << err_.str();
  ExpectNoWindow();
}

TEST_F(WorldCheckTest, AWorldsOwnStartGetsALineAndItsFaultsTheBoxsLine) {
  Write("data/world.txt", kTwoTriangles);
  ShippedPictures();
  Write("data/start.txt", "START 1\nAT 0.781 -7.5\nFACING 25\n");
  EXPECT_EQ(Check(), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "data/world.txt: 2 triangles\n"
            "data/ODD.BMP: 64 x 32\n"
            "data/LIGHTS.BMP: 16 x 16\n"
            "data/start.txt: at 0.781 -7.5, facing 25\n");
  out_.str("");
  // Only the last word is changed from the good file above, so the fault can come from nothing but
  // the facing.
  Write("data/start.txt", "START 1\nAT 0.781 -7.5\nFACING east\n");
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err_.str().find("data/start.txt"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("the facing \"east\" is not a number"), std::string::npos) << err_.str();
  ExpectNoWindow();
}

TEST_F(WorldCheckTest, NamesTheFilesAsTheyAreWrittenOnDisk) {
  // fs::remove takes away a folder only when it is empty, which it still is here, straight after
  // SetUp.
  fs::remove("data");
  fs::create_directory("Data");
  Write("Data/World.TXT", "NUMPOLLIES 1\n0 0 0 0 0\n1 0 0 0 0\n0 1 0 0 0\n");
  // The name asked for stays in capitals while the file's does not, so the expected lines can only
  // come from looking at the folder.
  Picture("Data/odd.bmp", "Data\\ODD.BMP", 8, 8);
  Picture("Data/Lights.Bmp", "Data\\LIGHTS.BMP", 4, 2);
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(out_.str(),
            "Data/World.TXT: 1 triangle\n"
            "Data/odd.bmp: 8 x 8\n"
            "Data/Lights.Bmp: 4 x 2\n");
}

TEST_F(WorldCheckTest, AnEmptyWorldIsReportedAsSuch) {
  Write("data/world.txt", "NUMPOLLIES 0\n");
  ShippedPictures();
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), "data/world.txt: 0 triangles");
}

TEST_F(WorldCheckTest, AWorldWithoutAHeaderIsEmptyAndTheLineSaysWhy) {
  const struct {
    // A std::string, since the UTF-16 case holds zero bytes: its length of 6 is given by hand, or
    // the text would end at the first zero.
    std::string world;
    const char* line;
  } cases[] = {
      {"numpollies 2\n", "data/world.txt: 0 triangles (no NUMPOLLIES header: line 1 begins "
                         "\"numpollies\"; the header is written NUMPOLLIES, in capitals)"},
      {std::string("\xFF\xFEN\0U\0", 6), "data/world.txt: 0 triangles (no NUMPOLLIES header: the file is "
                         "UTF-16 text; save it as plain text (ASCII or UTF-8))"},
      // Saved with a byte-order mark, the world is read as it is.
      {"\xEF\xBB\xBFNUMPOLLIES 0\n", "data/world.txt: 0 triangles"},
  };
  ShippedPictures();
  for (const auto& c : cases) {
    Write("data/world.txt", c.world);
    out_.str("");
    EXPECT_EQ(Check(), 0) << c.line;
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), c.line);
  }
  // The cases above all come to 0 triangles; this one shows that vertex lines are still read after
  // a byte-order mark.
  Write("data/world.txt", std::string("\xEF\xBB\xBF") + kTwoTriangles);
  out_.str("");
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), "data/world.txt: 2 triangles");
}

TEST_F(WorldCheckTest, TheFirstErrorIsTheBoxsLineOnTheErrorStreamAndStatusOne) {
  struct Case {
    const char* what;
    const char* world;  // null: no world file
    bool pictures;
    // The world's line is written before the pictures are looked at, so a missing picture still
    // leaves that line in the output.
    const char* printed;  // what reached the output before the error
    const char* error;
  };
  const Case cases[] = {
      {"no world", nullptr, true, "", "Quorvale: Run-time error '53': File not found data/world.txt"},
      {"a short world", "NUMPOLLIES 2\n0 0 0 0 0\n", true, "",
       "Quorvale: Run-time error '62': Input past end of file data/world.txt, line 2: "
       "the file ends before vertex line 2 of the 6 that 2 triangles need"},
      // The picture's name is the host's to give; here it is the name asked for.
      {"no pictures", kTwoTriangles, false, "data/world.txt: 2 triangles\n",
       "Quorvale: Run-time error '53': File not found Data?ODD.BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files and decoded pictures are both dropped, as either left over from the case before would
    // hide what this one lacks.
    fs::remove_all("data");
    fs::create_directory("data");
    host_.fake.pictures.clear();
    if (c.world != nullptr) Write("data/world.txt", c.world);
    if (c.pictures) ShippedPictures();
    out_.str("");
    err_.str("");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out_.str(), c.printed);
    std::string err = err_.str();
    // A '?' in the expected text marks the place of the slash. The same place in the real line is
    // overwritten with '?' before comparing, and the size test keeps that write inside a line that
    // came out shorter.
    if (const std::size_t any = std::string(c.error).find('?'); any != std::string::npos &&
                                                                 any < err.size())
      err[any] = '?';  // either slash
    EXPECT_EQ(err, std::string(c.error) + "\n");
    ExpectNoWindow();
  }
}

// Whatever the error, the check says what the game's own error box says.
TEST_F(WorldCheckTest, TheErrorLineIsWhatTheGamesBoxShowsOnOneLine) {
  // Among these, 40000 is above the 32767 triangles a world may have, and 1e999 is past the range
  // of a double.
  for (const char* world : {"NUMPOLLIES 40000\n", "NUMPOLLIES 1\n# corners\n0 0 0 0 0\n1 0 0 0 0\n",
                            "NUMPOLLIES  1\n", "NUMPOLLIES 1\n0 0 0 1e999 0\n"}) {
    SCOPED_TRACE(world);
    Write("data/world.txt", world);
    err_.str("");
    EXPECT_EQ(Check(), 1);

    // The same bad world is now run through the whole program, and clearing the record first
    // leaves only that run's box to count.
    host_.fake.calls.clear();
    EXPECT_EQ(testing_support::RunMainToEnd(), 1);
    const auto boxes = host_.fake.CallsStartingWith("MessageBox(");
    ASSERT_EQ(boxes.size(), 1u);
    // MessageBox(TEXT|TITLE|STYLE)
    const std::string& box = boxes[0];
    // The bars are sought from the right, so a bar within the text does no harm. "MessageBox(" is
    // 11 characters long: in MessageBox(ab|T|16) the bars are at 13 and 15, which gives the text
    // "ab" and the title "T".
    const std::size_t styleBar = box.rfind('|'), titleBar = box.rfind('|', styleBar - 1);
    const std::string text = box.substr(11, titleBar - 11);
    const std::string title = box.substr(titleBar + 1, styleBar - titleBar - 1);
    EXPECT_EQ(err_.str(), host::BoxLine(title, text) + "\n");
    // The first line break is also the last character, so the error is one line however many the
    // box shows.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1);
  }
}

struct BoxLineCase {
  std::string text;
  std::string line;
};

class BoxLineTest : public ::testing::TestWithParam<BoxLineCase> {};

TEST_P(BoxLineTest, PutsTheTitleFirstAndEveryBreakAsOneSpace) {
  EXPECT_EQ(host::BoxLine("Title", GetParam().text), GetParam().line);
}

// A run of carriage returns and line feeds becomes one space, so the four in "a\r\n\r\nb" give "a
// b". Spaces already in the text are kept as they are, and a break at the end still leaves its
// space.
INSTANTIATE_TEST_SUITE_P(Cases, BoxLineTest,
                         ::testing::Values(BoxLineCase{"plain", "Title: plain"},
                                           BoxLineCase{"", "Title: "},
                                           BoxLineCase{"a\nb", "Title: a b"},
                                           BoxLineCase{"a\n\nb", "Title: a b"},
                                           BoxLineCase{"a\r\n\r\nb", "Title: a b"},
                                           BoxLineCase{"a\rb", "Title: a b"},
                                           BoxLineCase{"a  b\n", "Title: a  b "}));

}  // namespace
