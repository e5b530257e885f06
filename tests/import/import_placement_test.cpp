// Where imported models stand: upright, on a floor, whole in the first
// view and clear of the title, at a fitted, real or given size; and the
// models that load elsewhere load here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "placement.h"
#include "support/work_dir.h"
#include "world/first_view.h"
#include "world/world.h"
#include "world_measures.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::Box;
using import_fixtures::BoxOf;
using import_fixtures::Import;
using import_fixtures::LoadWorldIn;
using import_fixtures::Point;
using import_fixtures::Projected;
using import_fixtures::WriteFile;
using OGLUtils::WorldTriangle;

class ImportPlacementTest : public ::testing::Test {
 protected:
  fs::path Model(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return dir_ / name;
  }
  // Imports with `options`, and returns the world read back.
  std::vector<WorldTriangle> Imported(const fs::path& model, std::vector<std::string> options) {
    fs::remove_all(out_);
    options.push_back(model.string());
    options.push_back(out_.string());
    last_ = Import(options);
    EXPECT_EQ(last_.status, 0) << last_.err;
    return last_.status == 0 ? LoadWorldIn(out_) : std::vector<WorldTriangle>{};
  }
  // The model's triangles without the floor's last two.
  static std::vector<WorldTriangle> WithoutFloor(std::vector<WorldTriangle> world) {
    world.resize(world.size() >= 2 ? world.size() - 2 : 0);
    return world;
  }
  // The first-view rule: every corner inside the window and between the
  // planes, at most a tenth of the silhouette in the title's rectangle.
  static void ExpectClearInFirstView(const std::vector<WorldTriangle>& model, const char* what) {
    for (const auto& t : model)
      for (const auto& c : t.Corners) {
        auto v = Projected({c.x, c.y, c.z});
        EXPECT_TRUE(std::fabs(v.x) < 1 && std::fabs(v.y) < 1 && v.depth > 0.1 && v.depth < 100)
            << what << ": " << c.x << " " << c.y << " " << c.z << " lands at " << v.x << ", "
            << v.y << " depth " << v.depth;
      }
    auto seen = quorvale_import::SeenInFirstView(model);
    EXPECT_TRUE(seen.whole) << what;
    EXPECT_LE(seen.inTitle, 0.1) << what;
  }
  testing_support::ScopedWorkDir work_{"import-place"};
  const fs::path& dir_ = work_.Path();
  const fs::path out_ = dir_ / "out";
  import_fixtures::Run last_;
};

TEST_F(ImportPlacementTest, TheImportersProjectionIsTheFramesCamera) {
  const Point points[] = {{0, 0, 0}, {1.7, 1.2, 1.3}, {-3, 2, -10}, {10, -1, -40}, {3.5, 0.6, 0}};
  for (const Point& p : points) {
    auto v = quorvale_import::ProjectInFirstView(p);
    auto want = Projected(p);
    // The eye height is the game's single 0.6f, a little above 0.6.
    EXPECT_NEAR(v.x, want.x, 1e-6);
    EXPECT_NEAR(v.y, want.y, 1e-6);
    EXPECT_NEAR(v.depth, want.depth, 1e-6);
  }
  // The title stands across the upper middle of the picture, above the
  // horizon and reaching past the right edge.
  auto title = quorvale_import::TitleRectInFirstView();
  EXPECT_LT(title.minX, -0.5);
  EXPECT_EQ(title.maxX, 1.0);
  EXPECT_GT(title.minY, -0.2);
  EXPECT_GT(title.maxY, 0.4);
}

TEST_F(ImportPlacementTest, FittedModelsOfEveryShapeStandWholeAndClearOfTheTitle) {
  struct Case {
    const char* what;
    std::string name, bytes;
  } cases[] = {
      {"a room", "room.obj", import_fixtures::BoxRoomObj()},
      {"a tower", "tower.obj", import_fixtures::BoxObj(1, 40, 1)},
      {"a plate", "plate.obj", import_fixtures::BoxObj(30, 0.1, 30)},
      {"a rod", "rod.obj", import_fixtures::BoxObj(100, 1, 2)},
      {"a speck", "speck.obj", import_fixtures::BoxObj(0.01, 0.01, 0.01)},
      {"a z-up STL taller than wide", "tower.stl", import_fixtures::BoxStl(20, 30, 90)},
      {"a COLLADA in centimetres", "person.dae", import_fixtures::CentimetreCollada()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = Imported(Model(c.name, c.bytes), {});
    ASSERT_GE(world.size(), 3u);
    auto model = WithoutFloor(world);
    Box box = BoxOf(model);
    EXPECT_EQ(box.min[1], 0.0) << "on the ground";
    EXPECT_LE(std::max({box.Side(0), box.Side(1), box.Side(2)}), 10 + 1e-4) << "at most 10 across";
    ExpectClearInFirstView(model, c.what);
    // The floor: level, just under the model, well past its footprint and
    // under the player's start.
    Box floor = BoxOf({world.end() - 2, world.end()});
    EXPECT_EQ(floor.Side(1), 0.0);
    EXPECT_LT(floor.min[1], 0.0);
    EXPECT_GT(floor.min[1], -0.011);
    EXPECT_LT(floor.min[0], box.min[0] - box.Side(0) / 2);
    EXPECT_GT(floor.max[0], box.max[0] + box.Side(0) / 2);
    EXPECT_LT(floor.min[2], box.min[2] - box.Side(2) / 2);
    EXPECT_GT(floor.max[2], std::max(box.max[2] + box.Side(2) / 2, FirstView::kStartZ));
  }
}

TEST_F(ImportPlacementTest, AZUpStlStandsUpright) {
  // 20 x 30 mm across and 90 high, z up as CAD writes it.
  fs::path tower = Model("tower.stl", import_fixtures::BoxStl(20, 30, 90));
  Box box = BoxOf(WithoutFloor(Imported(tower, {})));
  EXPECT_NEAR(box.Side(1) / box.Side(0), 90.0 / 20, 1e-4);
  EXPECT_NEAR(box.Side(2) / box.Side(0), 30.0 / 20, 1e-4);
  EXPECT_NE(last_.out.find("; z up, as STL files from CAD and 3D printing are; --up y keeps the "
                           "file's axes"), std::string::npos) << last_.out;
  // --up y: lying on its side, as the file's axes have it.
  box = BoxOf(WithoutFloor(Imported(tower, {"--up", "y"})));
  EXPECT_NEAR(box.Side(1) / box.Side(0), 30.0 / 20, 1e-4);
  EXPECT_NE(last_.out.find("; y up, as --up says"), std::string::npos) << last_.out;
  // Every axis --up names comes out on top, winding kept.
  const std::pair<const char*, double> ups[] = {{"x", 20}, {"-x", 20}, {"y", 30}, {"-y", 30},
                                                {"z", 90}, {"-z", 90}};
  for (const auto& [up, height] : ups) {
    auto world = Imported(tower, {"--as-is", "--up", up});
    EXPECT_NEAR(BoxOf(world).Side(1), height, 1e-4) << up;
  }
}

TEST_F(ImportPlacementTest, RealSizeKeepsTheDeclaredUnitAtAFixedScale) {
  struct Case {
    const char* what;
    std::string name, bytes;
    double heightInMetres;
  } cases[] = {
      {"COLLADA in centimetres", "person.dae", import_fixtures::CentimetreCollada(), 1.8},
      {"STL in millimetres", "part.stl", import_fixtures::BoxStl(20, 30, 90), 0.09},
      {"OBJ in metres", "shed.obj", import_fixtures::BoxObj(3, 2.5, 4), 2.5},
      // Its unit scale 1: centimetres; the triangle rises 3 along its up axis.
      {"FBX in its unit scale", "zup.fbx", import_fixtures::ZUpFbx(), 0.03},
      // Its instances reach from 0 to 11 up.
      {"glTF in metres", "nodes.gltf", import_fixtures::TransformedGltf(), 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = WithoutFloor(Imported(Model(c.name, c.bytes), {"--real-size"}));
    Box box = BoxOf(model);
    EXPECT_NEAR(box.Side(1), c.heightInMetres * quorvale_import::kUnitsPerMetre, 1e-5);
    EXPECT_EQ(box.min[1], 0.0);
    if (box.Side(1) > 0.2) ExpectClearInFirstView(model, c.what);
  }
  // The walker's eye is a person's: 0.6 units are 1.6 m.
  EXPECT_NEAR(FirstView::kEyeHeight / quorvale_import::kUnitsPerMetre, 1.6, 1e-6);
}

TEST_F(ImportPlacementTest, AGivenScaleStandsAheadInsideTheFarPlaneOrSaysWhyNot) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  // 2.5 across: clear of the title.
  auto model = WithoutFloor(Imported(room, {"--scale", "0.5"}));
  EXPECT_NEAR(BoxOf(model).Side(0), 2.5, 1e-5);
  ExpectClearInFirstView(model, "--scale 0.5");
  // 60 across: too wide for the window at any depth short of the far
  // plane, but wholly ahead of the player and nearer than the far plane.
  model = WithoutFloor(Imported(room, {"--scale", "12"}));
  EXPECT_NEAR(BoxOf(model).Side(0), 60, 1e-4);
  for (const auto& t : model)
    for (const auto& c : t.Corners) {
      auto v = Projected({c.x, c.y, c.z});
      EXPECT_GT(v.depth, 0.1);
      EXPECT_LT(v.depth, 100);
    }
  // 500 across cannot be: status 1, saying why, and nothing written.
  fs::remove_all(out_);
  auto run = Import({"--scale", "100", room.string(), out_.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("room.obj: at scale 100 the model is 500 x 250 x 500 units, too large to "
                         "stand ahead of the player nearer than the far clipping plane (100 units)"),
            std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(ImportPlacementTest, ALargeModelAtAGivenScaleMovesTheStartNeverTheTitle) {
  // 20 x 12 x 30 at scale 1: from the usual start no spot inside the far
  // plane shows it whole with the title's box off it.
  fs::path church = Model("church.obj", import_fixtures::BoxObj(20, 12, 30));
  auto model = WithoutFloor(Imported(church, {"--scale", "1"}));
  ASSERT_FALSE(model.empty());
  EXPECT_NEAR(BoxOf(model).Side(1), 12, 1e-5);
  const fs::path startFile = out_ / "data" / "start.txt";
  ASSERT_TRUE(fs::exists(startFile)) << last_.out;
  EXPECT_NE(last_.out.find("; the player starts at "), std::string::npos) << last_.out;
  // The start the game reads back, and the view from it: every corner in
  // the window and between the planes, the model's box and the title's
  // apart on the screen within the silhouette's allowance.
  std::ifstream in(startFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  quorvale_import::StartPoint from;
  ASSERT_EQ(std::sscanf(text.c_str() + text.find("AT "), "AT %lf %lf\nFACING %lf", &from.x, &from.z,
                        &from.facing), 3) << text;
  EXPECT_EQ(from.facing, FirstView::kFacingDegrees) << "the bearing is kept";
  EXPECT_GT(std::hypot(from.x - FirstView::kStartX, from.z - FirstView::kStartZ), 0.5);
  Box box = BoxOf(model);
  quorvale_import::Rect seen{1e9, 1e9, -1e9, -1e9};
  for (int i = 0; i < 8; ++i) {
    auto v = quorvale_import::ProjectInFirstView(
        {i & 1 ? box.max[0] : box.min[0], i & 2 ? box.max[1] : box.min[1], i & 4 ? box.max[2] : box.min[2]},
        from);
    EXPECT_TRUE(std::fabs(v.x) < 1 && std::fabs(v.y) < 1 && v.depth > 0.1 && v.depth < 100)
        << "corner " << i << " lands at " << v.x << ", " << v.y << " depth " << v.depth;
    seen = {std::min(seen.minX, v.x), std::min(seen.minY, v.y), std::max(seen.maxX, v.x),
            std::max(seen.maxY, v.y)};
  }
  const quorvale_import::Rect title = quorvale_import::TitleRectInFirstView(from);
  const quorvale_import::Rect both{std::max(seen.minX, title.minX), std::max(seen.minY, title.minY),
                                   std::min(seen.maxX, title.maxX), std::min(seen.maxY, title.maxY)};
  EXPECT_LE(both.Area(), 0.1 * seen.Area());
  const auto fromThere = quorvale_import::SeenInFirstView(model, from);
  EXPECT_TRUE(fromThere.whole);
  EXPECT_LE(fromThere.inTitle, 0.1);
  // From the usual start the same world would hide it behind the title.
  EXPECT_GT(quorvale_import::SeenInFirstView(model).inTitle, 0.1);
  // The floor reaches under the start.
  const std::vector<WorldTriangle> world = LoadWorldIn(out_);
  Box floor = BoxOf({world.end() - 2, world.end()});
  EXPECT_TRUE(floor.min[0] < from.x && from.x < floor.max[0] && floor.min[2] < from.z &&
              from.z < floor.max[2]);

  // Another world's start is not overwritten without --force, and a model
  // that needs none imported with --force leaves none behind.
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  fs::remove(out_ / "data" / "world.txt");
  auto run = Import({room.string(), out_.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("start.txt already exists; --force replaces it"), std::string::npos) << run.err;
  run = Import({"--force", room.string(), out_.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(startFile));
  // A model that stands clear from the usual start keeps it.
  Imported(room, {"--scale", "0.5"});
  EXPECT_FALSE(fs::exists(startFile));
}

TEST_F(ImportPlacementTest, ATitleBehindTheEyeCoversNothingAndOneAcrossItCoversAll) {
  // Past the title's back, facing away from it.
  quorvale_import::StartPoint past;
  past.z = FirstView::kTitleMinZ - 1;
  past.facing = 0;
  EXPECT_EQ(quorvale_import::TitleRectInFirstView(past).Area(), 0);
  // Standing inside its box.
  quorvale_import::StartPoint inside;
  inside.x = FirstView::kTitleX;
  inside.z = FirstView::kTitleZ - 0.1;
  EXPECT_EQ(quorvale_import::TitleRectInFirstView(inside).Area(), 4);
}

TEST_F(ImportPlacementTest, AnOffsetSetsTheLowestPointAtItsHeight) {
  // A box from y = -1 to 1: its lowest point goes to the offset's Y.
  fs::path box = Model("low.obj", "v 0 -1 0\nv 2 -1 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n");
  struct Case {
    std::vector<std::string> options;
    Point min, max;
  } cases[] = {
      {{"--scale", "2", "--offset", "1,0,3"}, {1, 0, 3}, {5, 4, 3}},
      {{"--scale", "1", "--offset", "0,2,0"}, {0, 2, 0}, {2, 4, 0}},
      // the fitted scale (5: the largest side 2 becomes 10)
      {{"--offset", "-4,0,-30"}, {-4, 0, -30}, {6, 10, -30}},
  };
  for (const auto& c : cases) {
    auto model = WithoutFloor(Imported(box, c.options));
    Box b = BoxOf(model);
    EXPECT_EQ(b.min, c.min) << c.options[1];
    EXPECT_EQ(b.max, c.max) << c.options[1];
  }
  // --as-is leaves it where the file has it, and without a floor.
  auto world = Imported(box, {"--as-is"});
  EXPECT_EQ(world.size(), 2u);
  EXPECT_EQ(BoxOf(world).min[1], -1.0);
  world = Imported(box, {"--as-is", "--floor"});
  ASSERT_EQ(world.size(), 4u);
  EXPECT_LT(BoxOf(world).min[1], -1.0) << "the floor just under the lowest point";
  EXPECT_EQ(Imported(box, {"--no-floor"}).size(), 2u);
}

TEST_F(ImportPlacementTest, FlatAndRepeatedTrianglesAreLeftOutBeforeCounting) {
  fs::path model = Model("odd.obj",
                         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 0 0\n"
                         "f 1 2 3\n"   // kept
                         "f 3 2 1\n"   // the same, seen from behind
                         "f 2 3 1\n"   // the same again
                         "f 1 2 4\n"   // flat: three corners on a line
                         "f 1 1 3\n");  // flat: two corners in one
  auto world = Imported(model, {"--as-is"});
  ASSERT_EQ(world.size(), 1u);
  EXPECT_NE(last_.out.find(": 1 triangle written"), std::string::npos) << last_.out;
  EXPECT_NE(last_.out.find("; 4 triangles flat or repeated left out"), std::string::npos)
      << last_.out;
  // The floor and the model share the triangle budget.
  fs::path grid = Model("grid.obj", import_fixtures::RippledGridObj(20, 20));
  world = Imported(grid, {"--max-triangles", "100"});
  EXPECT_LE(world.size(), 100u);
  EXPECT_GT(world.size(), 50u);
}

}  // namespace
