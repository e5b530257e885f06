// A model's own looks: its textures, colours and vertex colours written
// beside the world as data/materials.txt and data/LOOKnn.BMP, which the
// program reads; a model without any writes the world as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "model_fixtures.h"
#include "pictures.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::At32;
using import_fixtures::Import;
using import_fixtures::ReadFile;
using import_fixtures::WriteFile;

// Two quads: one of a colour, one with a texture named as a Windows tool
// writes it, below the model's folder.
constexpr const char* kTwoLooksObj =
    "mtllib two.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl red\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n"
    "usemtl painted\nf 2/1 5/2 6/3\nf 2/1 6/3 3/4\n";

// The materials file's lines that are not comments.
std::string DataLines(const std::string& text) {
  // A line is dropped when its first character is '/'. Blank lines are kept, since their first
  // character is the line break itself. Each kept line ends in a line break, even a last one that
  // had none in the file, so the tests can compare against whole lines.
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text[at] != '/') out += text.substr(at, end - at) + "\n";
    // After a last line without a line break, end is text.size(), so this steps past the end and
    // the loop stops.
    at = end + 1;
  }
  return out;
}

// Each test gets a work folder with the model beside the folder the world is written to. The out
// folder is only named here; the import makes it.
class ImportLooksTest : public ::testing::Test {
 protected:
  // The order of these members matters: they are initialised as declared, and dir_ refers into
  // work_, out_ is built from dir_, and data_ from out_.
  testing_support::ScopedWorkDir work_{"import-looks"};
  const fs::path& dir_ = work_.Path();
  const fs::path out_ = dir_ / "out";
  const fs::path data_ = out_ / "data";
};

TEST_F(ImportLooksTest, ATexturedAndAColouredMeshEachKeepTheirLook) {
  WriteFile(dir_ / "two.obj", kTwoLooksObj);
  WriteFile(dir_ / "two.mtl",
            "newmtl red\nKd 0.9 0.1 0.1\n"
            "newmtl painted\nKd 1 1 1\nmap_Kd textures\\paint.png\n");
  // The material names the picture with a backslash, but on disk it lies in a real subfolder, so
  // the run passes only if the importer takes the backslash as a folder separator.
  fs::create_directory(dir_ / "textures");
  WriteFile(dir_ / "textures" / "paint.png", import_fixtures::Png(40, 20, 0x2040ff));
  auto run = Import({(dir_ / "two.obj").string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; its own looks in 2 runs, 1 picture"), std::string::npos) << run.out;
  // Colours go from 0..1 to 0..255, rounded: 0.9 gives 229.5 and so 230, 0.1 gives 25.5 and so 26.
  // The last two numbers of a run are its first triangle, counted from 1, and its number of
  // triangles. PICTURE has the picture's number before them, so "1 3 2" is picture 1 on triangles
  // 3 and 4.
  EXPECT_EQ(DataLines(ReadFile(data_ / "materials.txt")),
            "MATERIALS 1\nPICTURES 1\nLOOK01.BMP\nRUNS 2\n"
            "COLOUR 230 26 26 1 2\nPICTURE 1 3 2\n");
  // In a BMP the width is at byte 18, the height at byte 22, and here the pixels start at byte 54.
  // The casts below are needed because a plain char may be signed, and 0xff would then compare as
  // -1.
  const std::string bmp = ReadFile(data_ / "LOOK01.BMP");
  EXPECT_EQ(At32(bmp, 18), 40u);
  EXPECT_EQ(At32(bmp, 22), 20u);
  EXPECT_EQ(static_cast<unsigned char>(bmp[54]), 0xff);  // blue, green, red
  EXPECT_EQ(static_cast<unsigned char>(bmp[56]), 0x20);
  EXPECT_EQ(quorvale_import::ProgramCannotRead(data_ / "LOOK01.BMP"), "");
  // The floor comes after the model's triangles, with no run: ODD.BMP.
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 6u);
}

TEST_F(ImportLooksTest, VertexColoursAreTheCornersColours) {
  WriteFile(dir_ / "dots.ply",
            "ply\nformat ascii 1.0\nelement vertex 4\n"
            "property float x\nproperty float y\nproperty float z\n"
            "property uchar red\nproperty uchar green\nproperty uchar blue\n"
            "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
            "0 0 0 255 0 0\n1 0 0 0 255 0\n1 1 0 0 0 255\n0 1 0 10 20 30\n"
            "3 0 1 2\n3 0 2 3\n");
  auto run = Import({"--no-floor", (dir_ / "dots.ply").string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // CORNERS 1 2 covers two triangles from the first on, with one line for each: red, green and
  // blue of its three corners. The second face is 0 2 3, so its line has the colours of vertices
  // 0, 2 and 3 and skips the green of vertex 1.
  EXPECT_EQ(DataLines(ReadFile(data_ / "materials.txt")),
            "MATERIALS 1\nPICTURES 0\nRUNS 1\nCORNERS 1 2\n"
            "255 0 0 0 255 0 0 0 255\n255 0 0 0 0 255 10 20 30\n");
}

TEST_F(ImportLooksTest, AnEmbeddedTextureIsDecodedAsAFileIs) {
  WriteFile(dir_ / "painted.gltf", import_fixtures::TexturedGltf(import_fixtures::Jpeg(16, 8, 0x00ff00)));
  auto run = Import({(dir_ / "painted.gltf").string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(DataLines(ReadFile(data_ / "materials.txt")),
            "MATERIALS 1\nPICTURES 1\nLOOK01.BMP\nRUNS 1\nPICTURE 1 1 1\n");
  EXPECT_EQ(At32(ReadFile(data_ / "LOOK01.BMP"), 18), 16u);
}

TEST_F(ImportLooksTest, ATextureThatCannotBeUsedLeavesItsColourAndSaysWhy) {
  WriteFile(dir_ / "two.obj", kTwoLooksObj);
  // A whole, readable picture, one folder above the model, so that only its place can be the
  // reason for leaving it out.
  WriteFile(dir_ / "secret.png", import_fixtures::Png(4, 4, 0xffffff));
  fs::create_directory(dir_ / "model");
  fs::rename(dir_ / "two.obj", dir_ / "model" / "two.obj");
  struct Case {
    const char* map;
    const char* says;
  } cases[] = {
      {"../secret.png", "../secret.png: outside the model's folder; its colour is used"},
      {"broken.png", "broken.png: the file is cut short; its colour is used"},
      {"none.png", "none.png: No such file or directory; its colour is used"},
  };
  // The first 60 bytes hold the PNG signature and the whole header chunk (8 + 25 bytes), so the
  // file still looks like a PNG and states its size, but its pixels are incomplete.
  WriteFile(dir_ / "model" / "broken.png", import_fixtures::Png(64, 64, 0x123456).substr(0, 60));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    // Without this the materials.txt of the case before would still be there, and an import
    // without --force refuses to replace it.
    fs::remove_all(out_);
    WriteFile(dir_ / "model" / "two.mtl", std::string("newmtl red\nKd 0.9 0.1 0.1\n"
                                                       "newmtl painted\nKd 0 0.5 1\nmap_Kd ") +
                                              c.map + "\n");
    auto run = Import({(dir_ / "model" / "two.obj").string(), out_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // The painted run falls back to its Kd, where 0.5 gives 127.5 and so 128. It keeps its own
    // run, triangles 3 and 4, and the import still succeeds.
    EXPECT_EQ(DataLines(ReadFile(data_ / "materials.txt")),
              "MATERIALS 1\nPICTURES 0\nRUNS 2\nCOLOUR 230 26 26 1 2\nCOLOUR 0 128 255 3 2\n");
  }
}

TEST_F(ImportLooksTest, AModelWithoutLooksOrWithThemLeftOutWritesTheWorldAsBefore) {
  WriteFile(dir_ / "room.obj", import_fixtures::BoxRoomObj());
  // This world goes to a folder of its own, so that out_ is still unused when the next import
  // writes there without --force.
  auto plain = Import({(dir_ / "room.obj").string(), (dir_ / "plain").string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(fs::exists(dir_ / "plain" / "data" / "materials.txt"));
  EXPECT_EQ(plain.out.find("its own looks"), std::string::npos) << plain.out;

  WriteFile(dir_ / "two.obj", kTwoLooksObj);
  WriteFile(dir_ / "two.mtl", "newmtl red\nKd 0.9 0.1 0.1\nnewmtl painted\nKd 0 0.5 1\n");
  auto without = Import({"--no-materials", (dir_ / "two.obj").string(), out_.string()});
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_FALSE(fs::exists(data_ / "materials.txt"));

  // An old world's looks are not left for a new world to wear: refused
  // without --force, removed with it when the new model has none.
  fs::remove(data_ / "world.txt");
  // A file with no pictures and no runs is enough, as its being there is what counts. With
  // world.txt gone, the refusal has to come from the looks.
  WriteFile(data_ / "materials.txt", "MATERIALS 1\nPICTURES 0\nRUNS 0\n");
  auto refused = Import({(dir_ / "two.obj").string(), out_.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("materials.txt already exists; --force replaces it"), std::string::npos)
      << refused.err;
  auto replaced = Import({"--force", (dir_ / "room.obj").string(), out_.string()});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_FALSE(fs::exists(data_ / "materials.txt"));
}

TEST_F(ImportLooksTest, SimplifiedLooksStayWithTheirTriangles) {
  // Two looks of 20000 triangles each: simplified to 32765 in all, in two
  // runs that together cover the model's triangles.
  std::string obj = "mtllib grid.mtl\n";
  // Each side has 100 x 100 squares of two triangles, 20000, on 101 x 101 = 10201 vertices. The
  // second side starts at x = 101, one unit past the first, so the two share no vertex. The
  // heights vary from 0 to 0.6, so the grids are not flat sheets.
  const int n = 100;
  for (int side = 0; side < 2; ++side)
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x)
        obj += "v " + std::to_string(x + side * (n + 1)) + " " + std::to_string((x * z) % 7 * 0.1) +
               " " + std::to_string(z) + "\n";
  for (int side = 0; side < 2; ++side) {
    obj += side == 0 ? "usemtl a\n" : "usemtl b\n";
    // OBJ counts vertices from 1 through the whole file, so the first side starts at 1 and the
    // second at 10202.
    const int base = side * (n + 1) * (n + 1) + 1;
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        // v + 1 is the next vertex in x, v + n + 1 the one a row further in z, and v + n + 2 the
        // opposite corner. For v = 1 the faces are 1 2 103 and 1 103 102, which share the
        // diagonal.
        const int v = base + z * (n + 1) + x;
        obj += "f " + std::to_string(v) + " " + std::to_string(v + 1) + " " +
               std::to_string(v + n + 2) + "\n";
        obj += "f " + std::to_string(v) + " " + std::to_string(v + n + 2) + " " +
               std::to_string(v + n + 1) + "\n";
      }
  }
  WriteFile(dir_ / "grid.obj", obj);
  WriteFile(dir_ / "grid.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 0 1\n");
  auto run = Import({(dir_ / "grid.obj").string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string lines = DataLines(ReadFile(data_ / "materials.txt"));
  // The red text includes the first triangle, 1, so finding it also proves that the red run comes
  // first. The blue run's start depends on how many red triangles are left, so it is read below.
  const std::size_t red = lines.find("COLOUR 255 0 0 1 "), blue = lines.find("COLOUR 0 0 255 ");
  ASSERT_NE(red, std::string::npos) << lines;
  ASSERT_NE(blue, std::string::npos) << lines;
  // 17 and 15 are the lengths of the two texts searched for, so each number is read from just
  // behind its text. If a text changes, its length must change with it.
  const int redCount = std::stoi(lines.substr(red + 17));
  const std::string blueRun = lines.substr(blue + 15);
  const int blueFirst = std::stoi(blueRun), blueCount = std::stoi(blueRun.substr(blueRun.find(' ')));
  // No gap and no overlap: with 16000 red triangles, the blue run would have to start at 16001.
  EXPECT_EQ(blueFirst, redCount + 1);
  const std::size_t world = import_fixtures::LoadWorldIn(out_).size();
  // The 2 are the floor's triangles, which belong to no run. They are also why the model may keep
  // only 32765 of the 32767 allowed below.
  EXPECT_EQ(static_cast<std::size_t>(redCount + blueCount + 2), world);
  EXPECT_LE(world, 32767u);
  // An even split would leave about 16382 each, so more than 10000 shows that neither look was
  // thinned out in favour of the other.
  EXPECT_GT(redCount, 10000);
  EXPECT_GT(blueCount, 10000);
}

}  // namespace
