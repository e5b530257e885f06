// Reading and placing models: triangle counts, node transforms, up axes,
// texture coordinates and the default placement in the first view, all
// read back through the program's own loader.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "model_fixtures.h"
#include "support/work_dir.h"
#include "up_axis.h"
#include "world/world.h"
#include "world_folder.h"
#include "world_measures.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::At;
using import_fixtures::Box;
using import_fixtures::BoxOf;
using import_fixtures::Import;
using import_fixtures::LoadWorldIn;
using import_fixtures::Point;
using import_fixtures::Projected;
using import_fixtures::Seen;
using import_fixtures::WriteFile;
using OGLUtils::WorldTriangle;

double Area(const std::vector<WorldTriangle>& triangles) {
  double sum = 0;
  for (const auto& t : triangles) {
    Point a = At(t.Corners[0]), b = At(t.Corners[1]), c = At(t.Corners[2]);
    Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    sum += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]) / 2;
  }
  return sum;
}

bool Near(const Point& a, const Point& b, double tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// True when some triangle has exactly these corners, in this order up to a
// rotation (the winding kept).
bool HasTriangle(const std::vector<WorldTriangle>& triangles, const std::array<Point, 3>& want,
                 double tolerance) {
  for (const auto& t : triangles)
    for (int r = 0; r < 3; ++r) {
      bool all = true;
      for (int c = 0; c < 3; ++c) all = all && Near(At(t.Corners[(c + r) % 3]), want[c], tolerance);
      if (all) return true;
    }
  return false;
}

class ImportModelTest : public ::testing::Test {
 protected:
  fs::path Model(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return dir_ / name;
  }
  std::vector<WorldTriangle> ImportAndLoad(const std::vector<std::string>& args) {
    auto run = Import(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Standard error holds one line: which way up the model was taken.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("quorvale-import: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(": taken as "), std::string::npos) << run.err;
    return run.status == 0 ? LoadWorldIn(dir_ / "out") : std::vector<WorldTriangle>{};
  }
  testing_support::ScopedWorkDir work_{"import-model"};
  const fs::path& dir_ = work_.Path();
};

TEST_F(ImportModelTest, TheCameraOfTheseChecksLooksWhereThePlayerFaces) {
  // 10 units straight ahead along facing 25 at eye height: the centre.
  double a = 25 * std::numbers::pi / 180;
  Seen ahead = Projected({3.5 - 10 * std::sin(a), 0.6 + 10 * std::tan(5.5 * std::numbers::pi / 180),
                         6.3 - 10 * std::cos(a)});
  EXPECT_NEAR(ahead.x, 0, 1e-12);
  EXPECT_NEAR(ahead.y, 0, 1e-12);
  EXPECT_GT(ahead.depth, 9.9);
  // Behind the player: not in view.
  EXPECT_FALSE(Projected({3.5 + std::sin(a), 0.6, 6.3 + std::cos(a)}).InView());
}

TEST_F(ImportModelTest, BoxRoomAsIsKeepsEveryTriangleWhereTheFilePutsIt) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  auto run = Import({"--as-is", room.string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // One line on the terminal, saying what was done.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  EXPECT_NE(run.out.find("20 triangles"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("scale 1,"), std::string::npos) << run.out;

  auto world = LoadWorldIn(dir_ / "out");
  // 6 room faces and 4 pillar sides, each a quad of two triangles; the
  // line and the point are gone.
  ASSERT_EQ(world.size(), 20u);
  EXPECT_NEAR(Area(world), 25 + 25 + 4 * 5 * 2.5 + 4 * 1 * 2.5, 1e-9);
  Box box = BoxOf(world);
  EXPECT_EQ(box.min, (Point{0, 0, 0}));
  EXPECT_EQ(box.max, (Point{5, 2.5, 5}));
  // Quads split along their first diagonal, winding kept.
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}}, 0));
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {5, 0, 5}, {0, 0, 5}}}, 0));
  EXPECT_TRUE(HasTriangle(world, {{{2, 0, 2}, {3, 0, 2}, {3, 2.5, 2}}}, 0));
  EXPECT_TRUE(HasTriangle(world, {{{2, 0, 3}, {2, 2.5, 2}, {2, 2.5, 3}}}, 0));
  for (const auto& t : world)
    for (const auto& c : t.Corners) {
      EXPECT_EQ(c.u, 0.0f);  // OBJ without vt: 0 0
      EXPECT_EQ(c.v, 0.0f);
    }
}

TEST_F(ImportModelTest, GltfNodeTransformsAndInstancesAreApplied) {
  fs::path model = Model("nodes.gltf", import_fixtures::TransformedGltf());
  auto world = ImportAndLoad({"--as-is", model.string(), (dir_ / "out").string()});
  // One mesh, two instances; the root's turn stands the z-up triangle up:
  // (x, y, z) becomes (x, z, -y).
  ASSERT_EQ(world.size(), 2u);
  const double tolerance = 1e-5;  // the quaternion's components are rounded
  EXPECT_TRUE(HasTriangle(world, {{{10, 0, 0}, {11, 0, 0}, {10, 3, 0}}}, tolerance));
  EXPECT_TRUE(HasTriangle(world, {{{0, 5, 0}, {2, 5, 0}, {0, 11, 0}}}, tolerance));
  // u, v per corner, v counted upwards as the program's textures are.
  for (const auto& t : world) {
    EXPECT_EQ(t.Corners[0].u, 0.0f);
    EXPECT_EQ(t.Corners[0].v, 1.0f);
    EXPECT_EQ(t.Corners[1].u, 1.0f);
    EXPECT_EQ(t.Corners[1].v, 1.0f);
    EXPECT_EQ(t.Corners[2].u, 0.0f);
    EXPECT_EQ(t.Corners[2].v, 0.0f);
  }
}

TEST_F(ImportModelTest, ColladaUpAxisZBecomesY) {
  fs::path model = Model("zup.dae", import_fixtures::ZUpCollada());
  auto world = ImportAndLoad({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {1, 0, 0}, {0, 3, 0}}}, 0));
  // Placed by default it stands upright, 3 times as high as wide, on the
  // ground.
  fs::remove_all(dir_ / "out");
  world = ImportAndLoad({"--no-floor", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  Box box = BoxOf(world);
  EXPECT_EQ(box.min[1], 0.0);
  EXPECT_NEAR((box.max[1] - box.min[1]) / (box.max[0] - box.min[0]), 3, 1e-5);
}

TEST_F(ImportModelTest, ThreeDsIsZUpAsItsEditorsWriteIt) {
  fs::path model = Model("t.3ds", import_fixtures::ZUp3ds());
  auto run = Import({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; z up, as 3DS files are; --up y keeps the file's axes"), std::string::npos)
      << run.out;
  auto world = LoadWorldIn(dir_ / "out");
  ASSERT_EQ(world.size(), 1u);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {1, 0, 0}, {0, 3, 0}}}, 0));
  // --up names the file's own axes, before Assimp's turn of 3DS.
  fs::remove_all(dir_ / "out");
  world = ImportAndLoad({"--as-is", "--up", "y", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {1, 0, 0}, {0, 0, 3}}}, 0));
}

TEST_F(ImportModelTest, FbxAxisSystemZUpBecomesY) {
  fs::path model = Model("zup.fbx", import_fixtures::ZUpFbx());
  auto world = ImportAndLoad({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  // Right stays x, up becomes y, front (-y) becomes z: (x, y, z) -> (x, z, -y).
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {1, 0, 0}, {0, 3, -2}}}, 0));
}

TEST_F(ImportModelTest, PlyPolygonsAreTriangulatedWithTheirTextureCoordinates) {
  fs::path model = Model("shape.ply", import_fixtures::TexturedPly());
  auto world = ImportAndLoad({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 3u);
  EXPECT_NEAR(Area(world), 1 + std::sqrt(4.25) / 2, 1e-6);
  const std::array<float, 2> uv[] = {{0, 0}, {0.25f, 0}, {0.25f, 0.5f}, {0, 0.5f}, {1, 1}};
  const Point corner[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 2}};
  int matched = 0;
  for (const auto& t : world)
    for (const auto& c : t.Corners)
      for (int i = 0; i < 5; ++i)
        if (At(c) == corner[i]) {
          EXPECT_EQ(c.u, uv[i][0]) << i;
          EXPECT_EQ(c.v, uv[i][1]) << i;
          ++matched;
        }
  EXPECT_EQ(matched, 9);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {1, 0, 0}, {0.5, 0.5, 2}}}, 0));
}

TEST_F(ImportModelTest, AsciiStlFacetsAreRead) {
  fs::path model = Model("facet.stl",
                         "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 2 0 0\n"
                         "vertex 0 1 0.5\nendloop\nendfacet\nendsolid t\n");
  // z up, as STL files are: (x, y, z) becomes (x, z, -y).
  auto world = ImportAndLoad({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {2, 0, 0}, {0, 0.5, -1}}}, 0));
  // --up y keeps the file's axes.
  fs::remove_all(dir_ / "out");
  world = ImportAndLoad({"--as-is", "--up", "y", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(world.size(), 1u);
  EXPECT_TRUE(HasTriangle(world, {{{0, 0, 0}, {2, 0, 0}, {0, 1, 0.5}}}, 0));
}

TEST_F(ImportModelTest, DefaultFoldersForModelNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"rooms/hall.obj", "rooms/hall"},
      {"hall.tar.gltf", "hall.tar"},
      {"hall", "hall-world"},  // a folder named like the model would be the model
  };
  for (const auto& [model, folder] : cases)
    EXPECT_EQ(quorvale_import::DefaultFolderFor(model), fs::path(folder)) << model;
}

TEST_F(ImportModelTest, TheDefaultFolderIsTheModelsNameBesideIt) {
  fs::path model = Model("hall.ply", import_fixtures::TexturedPly());
  auto run = Import({model.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LoadWorldIn(dir_ / "hall").size(), 3u + 2u) << "and the floor";
  // The pictures came along, the same bytes as the shipped ones.
  for (const char* picture : {"ODD.BMP", "LIGHTS.BMP"})
    EXPECT_EQ(import_fixtures::ReadFile(dir_ / "hall" / "data" / picture),
              import_fixtures::ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / picture));
}

TEST(UpAxisTest, EachFormatStandsAsItsAuthorsWriteIt) {
  using quorvale_import::Axis;
  struct Case {
    const char* extension;
    bool turnedFromZ;
    const char* says;
  } cases[] = {
      {"blend", true, "z up, as Blender files are; --up y keeps the file's axes"},
      {"cob", true, "z up, as trueSpace files are"},
      {"scn", true, "z up, as trueSpace files are"},
      {"stl", true, "z up, as STL files from CAD and 3D printing are"},
      {"3ds", false, "z up, as 3DS files are"},  // Assimp's reader turns it
      {"obj", false, "y up, as OBJ files mostly are; --up z for a model made z up"},
      {"dae", false, "the up axis the file declares; --up names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const quorvale_import::UpChoice choice = quorvale_import::ChooseUp(c.extension, std::nullopt);
    EXPECT_EQ(choice.turn, c.turnedFromZ ? quorvale_import::TurnToYUp(Axis::Z) : quorvale_import::kNoTurn);
    EXPECT_NE(choice.why.find(c.says), std::string::npos) << choice.why;
  }
  // The help names every format taken as z up, from the same table.
  auto help = Import({"--help"});
  std::string joined = help.out;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_NE(joined.find("(STL, 3MF, Blender (.blend), trueSpace (.cob, .scn) and 3DS are taken as z up"),
            std::string::npos)
      << help.out;
}

}  // namespace
