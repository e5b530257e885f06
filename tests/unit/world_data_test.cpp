// The shipped data: the committed files are exactly what the generator
// makes, and the world loads and frames the first view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "../../tools/data_generator.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path kData = fs::path(QUORVALE_SOURCE_DIR) / "data";

TEST(ShippedData, TheCommittedFilesAreTheGeneratorsOutput) {
  const datagen::Bytes odd = datagen::OddBmp(), lights = datagen::LightsBmp();
  EXPECT_EQ(ReadFile(kData / "world.txt"), datagen::WorldText())
      << "regenerate with: quorvale-datagen data data";
  EXPECT_EQ(ReadFile(kData / "ODD.BMP"), std::string(odd.begin(), odd.end()));
  EXPECT_EQ(ReadFile(kData / "LIGHTS.BMP"), std::string(lights.begin(), lights.end()));
}

TEST(ShippedData, TheTexturesAre128By128TrueColourBmps) {
  for (const char* name : {"ODD.BMP", "LIGHTS.BMP"}) {
    std::string b = ReadFile(kData / name);
    ASSERT_EQ(b.size(), 54u + 128 * 128 * 3) << name;
    auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    };
    EXPECT_EQ(b.substr(0, 2), "BM") << name;
    EXPECT_EQ(u32(18), 128u) << name;
    EXPECT_EQ(u32(22), 128u) << name;
    EXPECT_EQ(u32(28) & 0xFFFF, 24u) << name;
  }
}

// Distance along `dir` from `from` to the nearest triangle of the world
// (Moller-Trumbore), if any.
std::optional<double> NearestHit(const std::array<double, 3>& from,
                                 const std::array<double, 3>& dir) {
  std::optional<double> best;
  for (const auto& t : OGLUtils::WorldTriangles) {
    auto p = [&](int k) {
      const auto& c = t.Corners[k];
      return std::array<double, 3>{c.x, c.y, c.z};
    };
    auto sub = [](auto a, auto b) { return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto cross = [](auto a, auto b) {
      return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                   a[0] * b[1] - a[1] * b[0]};
    };
    auto dot = [](auto a, auto b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto e1 = sub(p(1), p(0)), e2 = sub(p(2), p(0));
    auto h = cross(dir, e2);
    double det = dot(e1, h);
    if (std::fabs(det) < 1e-12) continue;
    auto s = sub(from, p(0));
    double u = dot(s, h) / det;
    if (u < 0 || u > 1) continue;
    auto q = cross(s, e1);
    double v = dot(dir, q) / det;
    if (v < 0 || u + v > 1) continue;
    double d = dot(e2, q) / det;
    if (d > 1e-9 && (!best || d < *best)) best = d;
  }
  return best;
}

TEST(ShippedData, TheWorldLoadsAndStandsBehindTheTitleInTheFirstView) {
  fs::path old = fs::current_path();
  fs::current_path(QUORVALE_SOURCE_DIR);
  OGLUtils::LoadWorld();
  fs::current_path(old);
  EXPECT_GE(OGLUtils::TriangleCount, 100);

  const std::array<double, 3> eye{3.5, 0.6, 6.3};
  // The title's origin, seen from the eye, is in front of some wall or step
  // and nothing hides it.
  const std::array<double, 3> toTitle{1.7 - 3.5, 1.2 - 0.6, 1.3 - 6.3};
  auto hit = NearestHit(eye, toTitle);
  ASSERT_TRUE(hit.has_value());
  EXPECT_GT(*hit, 1.2);
  // So does the middle of the first view: facing 25 degrees, pitch -5.5.
  const double pi = 3.14159265358979323846;
  const double b = 25 * pi / 180, p = -5.5 * pi / 180;
  const std::array<double, 3> view{-std::sin(b) * std::cos(p), -std::sin(p),
                                   -std::cos(b) * std::cos(p)};
  auto ahead = NearestHit(eye, view);
  ASSERT_TRUE(ahead.has_value());
  EXPECT_LT(*ahead, 20.0);
  // The player starts inside the courtyard: walls on every side.
  for (const auto& dir : {std::array<double, 3>{1, 0, 0}, std::array<double, 3>{-1, 0, 0},
                          std::array<double, 3>{0, 0, 1}, std::array<double, 3>{0, 0, -1}})
    EXPECT_TRUE(NearestHit(eye, dir).has_value());
}

TEST(ShippedData, TheGeneratorsFixturesLoad) {
  // The largest world the format allows, as the benchmarks use it.
  std::string big = datagen::GridWorldText(32767);
  EXPECT_GT(big.size(), 4'000'000u);
  fs::path dir = fs::temp_directory_path() / ("quorvale-grid-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "world.txt", std::ios::binary) << big;
  fs::path old = fs::current_path();
  fs::current_path(dir);
  OGLUtils::LoadWorld();
  fs::current_path(old);
  fs::remove_all(dir);
  EXPECT_EQ(OGLUtils::TriangleCount, 32767);
  // Triangle 32766 is the first half of tile 16383, the fourth of its row:
  // its last corner is that tile's far corner, x = -110 + 4 * 0.125.
  EXPECT_EQ(OGLUtils::WorldTriangles.back().Corners[2].x, -109.5f);
  EXPECT_EQ(OGLUtils::WorldTriangles.back().Corners[2].z, -110.0f + 91 * 0.125f);
  const auto solid = datagen::SolidMot(2, 1, 0x102030);
  EXPECT_EQ(solid, (datagen::Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0x10, 0x20, 0x30, 0x10, 0x20, 0x30}));
}

}  // namespace
