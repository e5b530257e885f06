// The large world that frame_32k and load_32k use: it must load as a full
// world, be the same on every run and lie in front of the start view, or
// the figures compare the wrong things.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/sdl/sdl_host.h"
#include "world/materials.h"
#include "world/world.h"
#include "../../tools/data_generator.h"
#include "world_gen.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LargeWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bench-world-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "data");
    old_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

TEST_F(LargeWorld, LoadsAsFullWorldOfAboutFiveMegabytes) {
  bench::WriteLargeWorld((dir_ / "data" / "world.txt").string());
  const auto size = fs::file_size(dir_ / "data" / "world.txt");
  EXPECT_GT(size, 4'000'000u);
  EXPECT_LT(size, 6'000'000u);
  fs::current_path(dir_);
  OGLUtils::LoadWorld();
  EXPECT_EQ(OGLUtils::TriangleCount, 32767);
  ASSERT_EQ(OGLUtils::WorldTriangles.size(), 32767u);
}

TEST_F(LargeWorld, ItsLooksLoadWithTheMostPixelsAWorldTakes) {
  bench::WriteLargeWorld((dir_ / "data" / "world.txt").string());
  bench::WriteLargeWorldLooks((dir_ / "data").string());
  fs::current_path(dir_);
  host::sdl::SdlHost sdl;  // not started: its picture box decodes BMP
  host::Install(&sdl);
  OGLUtils::LoadWorld();
  world_materials::LoadMaterials();
  host::Install(nullptr);
  const auto& m = world_materials::Loaded;
  ASSERT_TRUE(m.present);
  EXPECT_EQ(m.pictures.size(), 4u);
  ASSERT_EQ(m.runs.size(), 48u);
  EXPECT_EQ(m.runs.back().first + m.runs.back().count, 32767);
  world_materials::Loaded = {};
}

TEST_F(LargeWorld, SameBytesOnEveryRun) {
  bench::WriteLargeWorld((dir_ / "a.txt").string());
  bench::WriteLargeWorld((dir_ / "b.txt").string());
  EXPECT_EQ(Slurp(dir_ / "a.txt"), Slurp(dir_ / "b.txt"));
}

// Every triangle is small and stands inside the view of the player's start
// (eye at (3.5, 0.6, 6.3), facing 25 degrees, looking 5.5 up, 45 degree
// field of view at 484 x 448), between the near and far planes.
TEST_F(LargeWorld, SmallTrianglesSpreadOverTheStartView) {
  bench::WriteLargeWorld((dir_ / "data" / "world.txt").string());
  fs::current_path(dir_);
  OGLUtils::LoadWorld();
  const double deg = 3.14159265358979323846 / 180;
  const double b = 25 * deg, e = 5.5 * deg;
  const double fx = -std::sin(b) * std::cos(e), fy = std::sin(e), fz = -std::cos(b) * std::cos(e);
  const double rx = std::cos(b), rz = -std::sin(b);  // right, level
  const double ux = -rz * fy, uy = rz * fx - rx * fz, uz = rx * fy;  // up = right x forward
  const double tanV = std::tan(22.5 * deg), tanH = tanV * 484 / 448;
  int left = 0, right = 0, below = 0, above = 0;
  for (const auto& t : OGLUtils::WorldTriangles) {
    double cx = 0, cy = 0, cz = 0;
    for (const auto& c : t.Corners) cx += c.x / 3.0, cy += c.y / 3.0, cz += c.z / 3.0;
    const double dx = cx - 3.5, dy = cy - 0.6, dz = cz - 6.3;
    const double depth = dx * fx + dy * fy + dz * fz;
    ASSERT_GT(depth, 0.1);
    ASSERT_LT(depth, 100);
    const double h = (dx * rx + dz * rz) / depth, v = (dx * ux + dy * uy + dz * uz) / depth;
    EXPECT_LE(std::abs(h), tanH);
    EXPECT_LE(std::abs(v), tanV);
    (h < 0 ? left : right)++;
    (v < 0 ? below : above)++;
    const auto& a = t.Corners[0];
    const auto& c = t.Corners[2];
    EXPECT_LT(std::hypot(a.x - c.x, a.y - c.y, a.z - c.z), 0.02 * depth);
  }
  // Spread, not bunched in one part of the picture.
  EXPECT_GT(std::min(left, right), 32767 / 3);
  EXPECT_GT(std::min(below, above), 32767 / 3);
}

}  // namespace

// The grid world of frame_grid: what quorvale-datagen grid-world writes,
// loading as a full, flat world.
TEST_F(LargeWorld, GridWorldIsTheGeneratorsFlatGridOfAFullWorld) {
  bench::WriteGridWorld((dir_ / "data" / "world.txt").string());
  EXPECT_EQ(Slurp(dir_ / "data" / "world.txt"), datagen::GridWorldText(32767));
  fs::current_path(dir_);
  OGLUtils::LoadWorld();
  EXPECT_EQ(OGLUtils::TriangleCount, 32767);
  ASSERT_EQ(OGLUtils::WorldTriangles.size(), 32767u);
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& t : OGLUtils::WorldTriangles)
    for (const auto& c : t.Corners) {
      lowest = std::min(lowest, c.y);
      highest = std::max(highest, c.y);
    }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LT(highest, 0.05f) << "flat to within a twentieth of a unit";
}
