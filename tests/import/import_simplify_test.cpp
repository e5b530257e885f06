// Models of more triangles than a world holds come out at or under the
// limit, keep their shape, say so, and load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "model_reader.h"
#include "placement.h"
#include "simplify.h"
#include "triangle_looks.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using OGLUtils::WorldTriangle;

// Sums half the length of the cross product of two edges of each triangle. For corners (0,0,0),
// (1,0,0) and (0,1,0) the product is (0,0,1) and the area 0.5. Winding does not matter, and a flat
// triangle adds nothing.
double Area(const std::vector<WorldTriangle>& triangles) {
  double sum = 0;
  for (const auto& t : triangles) {
    const auto &a = t.Corners[0], &b = t.Corners[1], &c = t.Corners[2];
    double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    sum += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]) / 2;
  }
  return sum;
}

class SimplifyTest : public ::testing::Test {
 protected:
  testing_support::ScopedWorkDir work_{"import-simplify"};
  const fs::path& dir_ = work_.Path();
};

TEST_F(SimplifyTest, AHundredThousandTrianglesComeOutAtTheLimitKeepingTheShape) {
  const fs::path model = dir_ / "ripples.obj";
  // 250 x 200 squares of two triangles each make the 100,000 asserted below.
  import_fixtures::WriteFile(model, import_fixtures::RippledGridObj(250, 200));
  const auto original = quorvale_import::ReadModel(model).triangles;
  ASSERT_EQ(original.size(), 100000u);

  // With --as-is the model keeps the file's coordinates and gets no floor, so its bounds and area
  // can be compared directly with those of the original.
  auto run = import_fixtures::Import({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("(simplified from 100000)"), std::string::npos) << run.out;
  std::string text = import_fixtures::ReadFile(dir_ / "out" / "data" / "world.txt");
  EXPECT_NE(text.find("simplified from 100000\n"), std::string::npos);

  auto world = import_fixtures::LoadWorldIn(dir_ / "out");
  EXPECT_LE(world.size(), 32767u);
  EXPECT_GE(world.size(), 30000u);  // close to the limit, not far below it
  // The same outline and nearly the same surface.
  auto before = quorvale_import::BoundsOf(original), after = quorvale_import::BoundsOf(world);
  for (int i = 0; i < 3; ++i) {
    // Grid corners stand 1 apart, so losing even one row along the border would move the outline
    // far more than 0.02.
    EXPECT_NEAR(after.min[i], before.min[i], 0.02) << i;
    EXPECT_NEAR(after.max[i], before.max[i], 0.02) << i;
  }
  // Holes, overlapping triangles or flattened ripples would show as a change in total area even
  // where the bounds still agree.
  EXPECT_NEAR(Area(world), Area(original), 0.01 * Area(original));
}

TEST_F(SimplifyTest, MaxTrianglesAsksForFewer) {
  const fs::path model = dir_ / "ripples.obj";
  import_fixtures::WriteFile(model, import_fixtures::RippledGridObj(40, 40));  // 3200
  // Without --as-is the floor's two triangles are in the world as well, and they count towards the
  // 500.
  auto run = import_fixtures::Import({"--max-triangles", "500", model.string(),
                                      (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("(simplified from 3200)"), std::string::npos) << run.out;
  auto world = import_fixtures::LoadWorldIn(dir_ / "out");
  EXPECT_LE(world.size(), 500u);
  EXPECT_GE(world.size(), 400u);
}

TEST_F(SimplifyTest, TrianglesSharingNoCornerStillComeUnderTheLimit) {
  const fs::path model = dir_ / "loose.obj";
  // 33,000 is just 233 over the limit, but no two triangles share a corner, so there is no
  // connected surface to thin out. The lower bound of 1000 asks merely that a good part of the
  // model survives.
  import_fixtures::WriteFile(model, import_fixtures::LooseTrianglesObj(33000));
  auto run = import_fixtures::Import({model.string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  auto world = import_fixtures::LoadWorldIn(dir_ / "out");
  EXPECT_LE(world.size(), 32767u);
  EXPECT_GT(world.size(), 1000u);
}

// A soup that cannot collapse is clustered on a grid where that keeps at
// least half the limit, else keeps its largest triangles up to the limit,
// as they are; either way the importer says which, in words of its own,
// and never that nothing is left.
TEST_F(SimplifyTest, ASoupThatCannotCollapseIsClusteredOrKeepsItsLargestTriangles) {
  using quorvale_import::Simplified;
  const struct {
    const char* what;
    int count, reach;
    Simplified how;
    const char* says;
  } cases[] = {
      {"small triangles", 50000, 3, Simplified::Clustered,
       " triangles share too few edges to be simplified keeping their shape; their corners were "
       "merged on a grid instead, a coarser simplification that keeps "},
      // Clustering leaves none of these: it used to end the import with
      // "simplifying left no triangles".
      {"large triangles", 50000, 20, Simplified::Largest,
       " triangles share too few edges to be simplified; the 32765 largest are kept as they are "
       "and the rest left out\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path model = dir_ / "soup.stl";
    import_fixtures::WriteFile(model, import_fixtures::TangledSoupStl(c.count, 20, c.reach));
    auto original = quorvale_import::ReadModel(model).triangles;
    quorvale_import::DropFlatAndRepeated(original);
    ASSERT_GT(original.size(), 40000u);

    Simplified how{};
    const auto kept = quorvale_import::Simplify(original, 32765, &how);
    EXPECT_EQ(how, c.how);
    EXPECT_LE(kept.size(), 32765u);
    EXPECT_GE(kept.size(), 32765u / 2);
    if (how == Simplified::Largest) {
      // Each kept triangle is one of the model's, unchanged and in the
      // order they came, and none left out is larger than one kept.
      ASSERT_EQ(kept.size(), 32765u);
      std::size_t at = 0;
      double smallestKept = HUGE_VAL, largestLeft = 0;
      for (const auto& t : original) {
        if (at < kept.size() && std::memcmp(&t, &kept[at], sizeof t) == 0) {
          smallestKept = std::min(smallestKept, Area({t}));
          ++at;
        } else {
          largestLeft = std::max(largestLeft, Area({t}));
        }
      }
      EXPECT_EQ(at, kept.size()) << "a triangle kept is not the model's, or out of order";
      EXPECT_GE(smallestKept, largestLeft);
    }

    auto run = import_fixtures::Import({model.string(), (dir_ / "out").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" triangles (simplified from " + std::to_string(original.size()) + ")"),
              std::string::npos) << run.out;
    EXPECT_NE(run.err.find("quorvale-import: " + model.string() + ": its " +
                           std::to_string(original.size()) + c.says),
              std::string::npos) << run.err;
    const auto world = import_fixtures::LoadWorldIn(dir_ / "out");
    EXPECT_EQ(world.size(), kept.size() + 2) << "the model's triangles and the floor";
    fs::remove_all(dir_ / "out");
  }
}

// The usual simplification says nothing more than the line it prints.
TEST_F(SimplifyTest, HowEachModelWasSimplifiedIsTold) {
  const fs::path model = dir_ / "ripples.obj";
  import_fixtures::WriteFile(model, import_fixtures::RippledGridObj(40, 40));
  const auto original = quorvale_import::ReadModel(model).triangles;
  const struct {
    std::size_t limit;
    quorvale_import::Simplified how;
  } cases[] = {{3200, quorvale_import::Simplified::No}, {500, quorvale_import::Simplified::Collapsed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    quorvale_import::Simplified how{};
    EXPECT_FALSE(quorvale_import::Simplify(original, c.limit, &how).empty());
    EXPECT_EQ(how, c.how);
    EXPECT_EQ(quorvale_import::SimplifiedWords(how, original.size(), c.limit), "");
  }
  auto run = import_fixtures::Import({"--max-triangles", "500", model.string(),
                                      (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("share too few edges"), std::string::npos) << run.err;
}

TEST_F(SimplifyTest, AModelWithinTheLimitIsLeftAsItIs) {
  const fs::path model = dir_ / "ripples.obj";
  import_fixtures::WriteFile(model, import_fixtures::RippledGridObj(20, 10));
  const auto original = quorvale_import::ReadModel(model).triangles;
  // A limit equal to the count is the edge case: 20 x 10 squares give 400 triangles, and 400 are
  // allowed.
  auto same = quorvale_import::Simplify(original, original.size());
  ASSERT_EQ(same.size(), original.size());
  // Comparing raw bytes also catches a changed triangle order or a zero that changed its sign.
  EXPECT_EQ(std::memcmp(same.data(), original.data(), same.size() * sizeof(WorldTriangle)), 0);
  auto run = import_fixtures::Import({"--as-is", model.string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("simplified"), std::string::npos) << run.out;
}

// Flat triangles and repeats left out take their looks with them: each
// triangle kept keeps its own look and corner colours.
TEST(DropFlatAndRepeated, TheLooksFollowTheTrianglesKept) {
  auto triangle = [](float x, float lift) {
    WorldTriangle t{};
    t.Corners[0] = {x, 0, 0, 0, 0};
    t.Corners[1] = {x + 1, 0, 0, 0, 0};
    t.Corners[2] = {x, lift, 0, 0, 0};
    return t;
  };
  // 0 kept, 1 flat, 2 kept, 3 a repeat of 0, 4 kept.
  std::vector<WorldTriangle> triangles{triangle(0, 1), triangle(5, 0), triangle(2, 1),
                                       triangle(0, 1), triangle(4, 1)};
  quorvale_import::ModelLooks looks;
  looks.looks.resize(5);
  looks.of = {0, 1, 2, 3, 4};
  for (std::uint8_t i = 0; i < 5; ++i) looks.corners.push_back({i, i, i, i, i, i, i, i, i});

  EXPECT_EQ(quorvale_import::DropFlatAndRepeatedWithLooks(triangles, looks), 2u);
  ASSERT_EQ(triangles.size(), 3u);
  EXPECT_EQ(triangles[1].Corners[0].x, 2.0f);
  EXPECT_EQ(triangles[2].Corners[0].x, 4.0f);
  EXPECT_EQ(looks.of, (std::vector<std::uint16_t>{0, 2, 4}));
  ASSERT_EQ(looks.corners.size(), 3u);
  EXPECT_EQ(looks.corners[1][0], 2);
  EXPECT_EQ(looks.corners[2][8], 4);
}

}  // namespace
