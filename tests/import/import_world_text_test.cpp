// The world file the importer writes: every number reads back through the
// program's loader to the same float, in any locale, under a header a
// person can read and the loader skips.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "support/comma_locale.h"
#include "support/needs.h"
#include "support/work_dir.h"
#include "world/world.h"
#include "world_writer.h"

namespace {

namespace fs = std::filesystem;
using OGLUtils::WorldTriangle;

// Gathers values that are easily lost in text: both zeros, the smallest and largest magnitudes,
// numbers below the normal range such as 7.0e-39, and the next float after 1, which needs many
// digits to tell it from 1.
std::vector<float> AwkwardFloats() {
  using L = std::numeric_limits<float>;
  std::vector<float> v = {0.0f, -0.0f, 0.1f, -0.1f, 1.0f / 3, 3.0f, 16777216.0f, 123456.789f,
                          1e-7f, L::denorm_min(), -L::denorm_min(), L::min(), L::max(),
                          -L::max(), std::nextafter(1.0f, 2.0f), 1e10f, 2.5e-20f, 7.0e-39f};
  // And random finite bit patterns of every exponent.
  std::mt19937 random(12345);
  // The 18 values above are filled up to 3000 from a fixed seed, so a failure repeats on the next
  // run. 3000 is 200 triangles of 15 floats; the padding loop below matters if that number is
  // changed to one 15 does not divide.
  while (v.size() < 3000) {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Bit patterns whose exponent is all ones are infinities or NaNs, which are passed over.
    if (std::isfinite(f)) v.push_back(f);
  }
  while (v.size() % 15 != 0) v.push_back(0.5f);
  return v;
}

// Deals the values out in the order x, y, z, u, v, corner by corner, 15 to a triangle. Values
// beyond the last full 15 are dropped.
std::vector<WorldTriangle> TrianglesOf(const std::vector<float>& values) {
  std::vector<WorldTriangle> triangles(values.size() / 15);
  std::size_t i = 0;
  for (auto& t : triangles)
    for (auto& c : t.Corners)
      for (float* field : {&c.x, &c.y, &c.z, &c.u, &c.v}) *field = values[i++];
  return triangles;
}

// Compares bits and not values, because -0.0f == 0.0f would hide a lost minus sign. A failed
// ASSERT leaves this function but not the test that called it.
void ExpectSameBits(const std::vector<WorldTriangle>& a, const std::vector<WorldTriangle>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t t = 0; t < a.size(); ++t)
    for (int c = 0; c < 3; ++c) {
      // Steps from x through the five floats of the corner, which relies on x, y, z, u and v lying
      // next to each other in that order.
      const float* x = &a[t].Corners[c].x;
      const float* y = &b[t].Corners[c].x;
      for (int k = 0; k < 5; ++k)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(x[k]), std::bit_cast<std::uint32_t>(y[k]))
            << "triangle " << t << " corner " << c << " field " << k << ": wrote " << x[k]
            << " read " << y[k];
    }
}

class WorldTextTest : public ::testing::Test {
 protected:
  // Writes the triangles as data/world.txt under dir_, the place LoadWorldIn reads from, and
  // returns what the program's loader makes of them. Calling it again replaces the file.
  std::vector<WorldTriangle> RoundTrip(const std::vector<WorldTriangle>& triangles) {
    quorvale_import::WorldHeader header;
    header.source = "awkward.obj";
    fs::create_directories(dir_ / "data");
    import_fixtures::WriteFile(dir_ / "data" / "world.txt",
                               quorvale_import::WorldText(header, triangles));
    return import_fixtures::LoadWorldIn(dir_);
  }
  testing_support::ScopedWorkDir work_{"import-text"};
  const fs::path& dir_ = work_.Path();
};

TEST_F(WorldTextTest, EveryFloatReadsBackToTheSameBits) {
  auto triangles = TrianglesOf(AwkwardFloats());
  ExpectSameBits(triangles, RoundTrip(triangles));
}

using testing_support::UseCommaLocale;

TEST_F(WorldTextTest, ALocaleWithADecimalCommaChangesNothing) {
  // The locale has to be in force before the text is made and until it has been read back, so that
  // writer and loader both meet it.
  QUORVALE_NEEDS(UseCommaLocale(dir_), "no locale with a decimal comma can be made here");
  auto triangles = TrianglesOf(AwkwardFloats());
  quorvale_import::WorldHeader header;
  header.scale = 0.25;
  header.offset = {-1.5, 0, 2.75};
  std::string text = quorvale_import::WorldText(header, triangles);
  std::vector<WorldTriangle> back = RoundTrip(triangles);
  // Set back before the first assertion, so that a failed one cannot leave the decimal comma to
  // later tests in this process.
  std::setlocale(LC_ALL, "C");
  std::size_t numbers = text.find("\nNUMPOLLIES ");
  ASSERT_NE(numbers, std::string::npos);
  // The search starts at the count line because the header has commas of its own, as in "scale
  // 0.25, offset".
  EXPECT_EQ(text.find(',', numbers), std::string::npos);  // no decimal comma anywhere
  EXPECT_NE(text.find("scale 0.25, offset -1.5 0 2.75"), std::string::npos);
  ExpectSameBits(triangles, back);
}

TEST_F(WorldTextTest, TheHeaderSaysWhereTheWorldCameFromAndStaysComments) {
  WorldTriangle one;
  one.Corners[1].x = 1;
  one.Corners[2].y = 1;
  quorvale_import::WorldHeader header;
  // Copied as it is, the break would put the rest of the name on a line without "//", where the
  // loader would not skip it. Each break is expected to come out as a question mark.
  header.source = "odd\nname\r.obj";  // a file name may hold line breaks
  header.simplifiedFrom = 100000;
  header.scale = 2;
  header.offset = {1, -0.5, 3};
  std::string text = quorvale_import::WorldText(header, {one});
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> comments;
  // Stops at the count line or at the end of the text; if the count line is absent, the comparison
  // after the loop fails.
  while (std::getline(lines, line) && line.rfind("NUMPOLLIES", 0) != 0) {
    EXPECT_EQ(line.substr(0, 2), "//") << line;
    comments.push_back(line);
  }
  EXPECT_EQ(line, "NUMPOLLIES 1");
  std::string all;
  for (const auto& c : comments) all += c + "\n";
  EXPECT_NE(all.find("from odd?name?.obj"), std::string::npos) << all;
  EXPECT_NE(all.find("1 triangle, simplified from 100000"), std::string::npos) << all;
  EXPECT_NE(all.find("scale 2, offset 1 -0.5 3"), std::string::npos) << all;
  // One corner a line, x y z u v.
  std::getline(lines, line);
  EXPECT_EQ(line, "0 0 0 0 0");
  std::getline(lines, line);
  EXPECT_EQ(line, "1 0 0 0 0");
  ExpectSameBits({one}, RoundTrip({one}));
}

TEST_F(WorldTextTest, AnImportedWorldNamesItsModelScaleAndOffset) {
  import_fixtures::WriteFile(dir_ / "room.obj", import_fixtures::BoxRoomObj());
  auto run = import_fixtures::Import({"--scale", "2", "--offset", "1,0,-3",
                                      (dir_ / "room.obj").string(), (dir_ / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string text = import_fixtures::ReadFile(dir_ / "out" / "data" / "world.txt");
  // Searching backwards from position 0 can match at the very start or nowhere. The room's 10
  // quads make 20 triangles and the floor adds 2, hence 22.
  EXPECT_EQ(text.rfind("// Quorvale world made by quorvale-import from room.obj\n// 22 triangles\n", 0),
            0u)
      << text.substr(0, 200);
  EXPECT_NE(text.find("scale 2, offset 1 0 -3"), std::string::npos);
  EXPECT_NE(text.find("\n// y up, as OBJ files mostly are; --up z for a model made z up\n"),
            std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("\n// the last 2 triangles are the floor under the model\n"), std::string::npos);
  EXPECT_NE(text.find("\nNUMPOLLIES 22\n"), std::string::npos);
}

}  // namespace
