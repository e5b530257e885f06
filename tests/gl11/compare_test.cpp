// The game's frames drawn through the web build's GL layer on OpenGL ES 3.0
// against the same frames on the system's OpenGL, both on Mesa's software
// rasteriser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenes.h"

namespace {

namespace fs = std::filesystem;
using gl11_testing::kHeight;
using gl11_testing::kWidth;

// How far the two may differ. Both are llvmpipe rasterising the same
// triangles; what differs is rounding (matrices and lighting worked in
// another order, a texture coordinate landing a hair apart at a texel's
// edge). Measured on the shipped world: at most a few hundred pixels of
// the 216832 differ at all, by up to 12 on texel edges and 1 elsewhere,
// so 99.9 % within 8 leaves room without hiding a wrong state, which
// moves thousands of pixels.
constexpr int kChannelTolerance = 8;
constexpr double kShareWithin = 0.999;

std::vector<unsigned char> ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w != kWidth || h != kHeight || max != 255) return {};
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return in ? rgb : std::vector<unsigned char>{};
}

void WritePpm(const fs::path& path, const std::vector<unsigned char>& rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

int Draw(const std::string& program, const fs::path& folder) {
  fs::create_directories(folder);
  // The world's files are found from the source tree, as the game finds
  // them from its working folder.
  const std::string command = "cd '" QUORVALE_SOURCE_DIR "' && '" + program + "' '" +
                              folder.string() + "'";
  return std::system(command.c_str());
}

// Each test draws both sets into a folder of its own: ctest runs the
// tests of this file side by side.
class Gl11Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* pictures = std::getenv("QUORVALE_PICTURES");
    folder_ = fs::absolute(pictures ? pictures : ".") / "gl11_frames" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    desktopStatus_ = Draw(GL11_DRAW_DESKTOP, folder_ / "desktop");
    layerStatus_ = Draw(GL11_DRAW_LAYER, folder_ / "layer");
  }
  fs::path folder_;
  int desktopStatus_ = -1, layerStatus_ = -1;
};

struct Frames {
  std::vector<unsigned char> desktop, layer;
};

// Both frames of `name`; records how they differ, and leaves a picture of
// it (white where equal, darker by 8 a step).
Frames Compare(const fs::path& folder, const std::string& name) {
  Frames f{ReadPpm(folder / "desktop" / (name + ".ppm")), ReadPpm(folder / "layer" / (name + ".ppm"))};
  EXPECT_FALSE(f.desktop.empty()) << name;
  EXPECT_FALSE(f.layer.empty()) << name;
  if (f.desktop.empty() || f.layer.empty()) return f;
  std::vector<unsigned char> difference(f.desktop.size());
  long within = 0, same = 0, largest = 0;
  for (std::size_t p = 0; p < f.desktop.size(); p += 3) {
    int worst = 0;
    for (int k = 0; k < 3; ++k) {
      const int d = std::abs(f.desktop[p + k] - f.layer[p + k]);
      worst = d > worst ? d : worst;
      difference[p + k] = static_cast<unsigned char>(255 - (d * 8 > 255 ? 255 : d * 8));
    }
    within += worst <= kChannelTolerance;
    same += worst == 0;
    largest = worst > largest ? worst : largest;
  }
  WritePpm(folder / ("difference_" + name + ".ppm"), difference);
  const long pixels = kWidth * kHeight;
  const double share = static_cast<double>(within) / pixels;
  EXPECT_GE(share, kShareWithin) << name << ": " << pixels - within << " pixels differ by more than "
                                 << kChannelTolerance << ", the most by " << largest;
  std::printf("%-18s %7.3f %% within %d, %ld pixels differ at all, the most by %ld\n", name.c_str(),
              100 * share, kChannelTolerance, pixels - same, largest);
  return f;
}

long CountOf(const std::vector<unsigned char>& rgb, unsigned char r, unsigned char g,
             unsigned char b) {
  long n = 0;
  for (std::size_t p = 0; p + 2 < rgb.size(); p += 3)
    n += rgb[p] == r && rgb[p + 1] == g && rgb[p + 2] == b;
  return n;
}

TEST_F(Gl11Frames, EveryStepOfTheWorldMatchesTheDesktopFrame) {
  ASSERT_EQ(desktopStatus_, 0) << "the desktop drawing failed";
  ASSERT_EQ(layerStatus_, 0) << "the layer's drawing failed";
  std::vector<unsigned char> first;
  for (const auto& [name, presses, walk] : gl11_testing::Steps()) {
    const Frames f = Compare(folder_, name);
    if (f.desktop.empty()) continue;
    // Every step shows the world and changes the picture, or the
    // comparison would prove little.
    if (first.empty()) first = f.desktop;
    else EXPECT_NE(f.desktop, first) << name << " looks like the first view";
    EXPECT_LT(CountOf(f.desktop, 255, 255, 255), kWidth * kHeight * 9 / 10)
        << name << ": the world is not in view";
  }
}

TEST_F(Gl11Frames, EveryProbeMatchesTheDesktopFrame) {
  ASSERT_EQ(desktopStatus_, 0) << "the desktop drawing failed";
  ASSERT_EQ(layerStatus_, 0) << "the layer's drawing failed";
  for (const std::string& name : gl11_testing::ProbeNames()) {
    const Frames f = Compare(folder_, name);
    if (f.desktop.empty()) continue;
    // The clear colour (0.1, 0.2, 0.3) leaves room for the drawing.
    EXPECT_LT(CountOf(f.desktop, 26, 51, 77), kWidth * kHeight * 19 / 20) << name << ": nothing drawn";
  }
}

}  // namespace
