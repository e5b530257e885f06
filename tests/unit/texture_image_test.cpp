// Texture images: pixel layout from the picture box and from MOT files, the
// choice of loader by the path's last three characters, and the MOT checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/values.h"
#include "support/fake_host.h"
#include "support/work_dir.h"
#include "world/textures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeHost;

// Runs in a fresh temporary working folder with the host double installed.
class TextureImageTest : public ::testing::Test {
 protected:
  // The fixture's members are built before this runs, so the folder is made inside the temporary
  // working folder. Its name is lower case while the tests ask for "Data\\", which makes the MOT
  // loads depend on the path being matched without regard to case.
  void SetUp() override { fs::create_directory("data"); }
  FakeHost& Fake() { return host_.fake; }

  // Builds a MOT file: width, then height, each as four bytes with the lowest first, then the
  // pixels as given. A width of 2 becomes 02 00 00 00. The cast to unsigned lets negative sizes
  // through as their bit pattern, so -1 becomes FF FF FF FF. Nothing checks that the pixels match
  // the size, which the tests of bad files rely on.
  static std::string Mot(std::int32_t w, std::int32_t h, const std::string& pixels) {
    std::string s;
    for (std::int32_t v : {w, h})
      for (int k = 0; k < 4; ++k)
        s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * k) & 0xFF);
    return s + pixels;
  }
  // Replaces a file already there. The stream is a temporary, closed at the end of the statement,
  // so the bytes are written out before a loader opens the file.
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  OGLUtils::PixelArray pixels_;
  // Sizes no picture can have, so a load that leaves them unset shows up in the comparisons.
  std::int32_t height_ = -7, width_ = -7;

 private:
  testing_support::ScopedFakeHost host_;
  testing_support::ScopedWorkDir workDir_{"tex"};
};

// A picture whose pixel (x, y), y from the top, is red x, green y, blue b.
FakeHost::Picture Gradient(int w, int h, std::uint32_t b) {
  // Pixels are packed with red in the lowest byte and stored row by row from the top: (3, 2) with
  // blue 7 is 0x00070203. Coordinates must stay below 256, or x would spill into green and y into
  // blue.
  FakeHost::Picture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.pixels.push_back(b << 16 | static_cast<std::uint32_t>(y) << 8 |
                         static_cast<std::uint32_t>(x));
  return p;
}

TEST_F(TextureImageTest, ABmpsTopLeftPixelLandsInTheLastRow) {
  FakeHost::Picture p{64, 64, std::vector<std::uint32_t>(64 * 64, 0)};
  p.pixels[0] = 0x000000FF;              // top-left: pure red
  p.pixels[63 * 64] = 0x00332211;        // bottom-left
  p.pixels[63 * 64 + 63] = 0x00CCBBAA;   // bottom-right
  Fake().pictures["Data\\ODD.BMP"] = p;
  EXPECT_EQ(OGLUtils::LoadTextureImage("Data\\ODD.BMP", pixels_, height_, width_), base::True);
  EXPECT_EQ(height_, 64);
  EXPECT_EQ(width_, 64);
  ASSERT_EQ(pixels_.size(), 3u * 64 * 64);
  // The first byte of row 63, the last: 3 * 64 * 63 = 12096.
  const std::size_t top = 3 * 64 * 63;
  EXPECT_EQ((std::vector<int>{pixels_[top], pixels_[top + 1], pixels_[top + 2]}),
            (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{pixels_[0], pixels_[1], pixels_[2]}),
            (std::vector<int>{0x11, 0x22, 0x33}));
  // The last pixel of row 0 starts at byte 3 * 63 = 189. Distinct values in its three channels
  // would show up a swap of red and blue.
  EXPECT_EQ((std::vector<int>{pixels_[189], pixels_[190], pixels_[191]}),
            (std::vector<int>{0xAA, 0xBB, 0xCC}));
}

TEST_F(TextureImageTest, ANonSquareBmpHasRowsOfThreeBytesPerPixelWithNoPadding) {
  Fake().pictures["Data\\LIGHTS.BMP"] = Gradient(128, 64, 7);
  OGLUtils::LoadTextureImage("Data\\LIGHTS.BMP", pixels_, height_, width_);
  EXPECT_EQ(width_, 128);
  EXPECT_EQ(height_, 64);
  ASSERT_EQ(pixels_.size(), 384u * 64);
  for (int row = 0; row < 64; ++row)
    for (int x = 0; x < 128; ++x) {
      // A row is 3 * 128 = 384 bytes. Array row 0 holds the picture's bottom line, y = 63, hence
      // the green of 63 - row below.
      std::size_t at = 384 * row + 3 * x;
      ASSERT_EQ(pixels_[at], x) << row << "," << x;
      ASSERT_EQ(pixels_[at + 1], 63 - row) << row << "," << x;
      ASSERT_EQ(pixels_[at + 2], 7) << row << "," << x;
    }
}

TEST_F(TextureImageTest, TheDecodingPictureBoxIsOneHiddenFormKeptAcrossLoads) {
  Fake().pictures["Data\\ODD.BMP"] = Gradient(4, 4, 1);
  Fake().pictures["Data\\LIGHTS.BMP"] = Gradient(8, 2, 2);
  OGLUtils::LoadTextureImage("Data\\ODD.BMP", pixels_, height_, width_);
  OGLUtils::LoadTextureImage("Data\\LIGHTS.BMP", pixels_, height_, width_);
  // One CreateForm for two loads: the second has to find the box the first one made. Both
  // LoadPicture calls below therefore carry the same 1.
  EXPECT_EQ(Fake().CallsStartingWith("CreateForm").size(), 1u);
  EXPECT_EQ(Fake().CallsStartingWith("LoadPicture"),
            (std::vector<std::string>{"LoadPicture(1|Data\\ODD.BMP)",
                                      "LoadPicture(1|Data\\LIGHTS.BMP)"}));
  EXPECT_TRUE(Fake().CallsStartingWith("Show").empty());
  EXPECT_EQ(width_, 8);
  EXPECT_EQ(pixels_.size(), 3u * 8 * 2);  // re-sized, nothing left of the first
}

TEST_F(TextureImageTest, TheKindIsTheLastThreeCharactersInAnyCase) {
  // No dot is needed before the three letters, and a path of just those three is enough.
  for (const char* bmp : {"odd.bmp", "X.Bmp", "picturebmp", "BMP"}) {
    Fake().pictures[bmp] = Gradient(1, 1, 0);
    OGLUtils::LoadTextureImage(bmp, pixels_, height_, width_);
    EXPECT_EQ(Fake().CallsStartingWith("LoadPicture").back(),
              std::string("LoadPicture(1|") + bmp + ")");
  }
  WriteFile("data/a.mot", Mot(1, 1, "abc"));
  for (const char* mot : {"Data\\A.MOT", "data/a.Mot"}) {
    // Emptied so that the second path cannot pass on bytes left by the first.
    pixels_.clear();
    OGLUtils::LoadTextureImage(mot, pixels_, height_, width_);
    EXPECT_EQ(std::string(pixels_.begin(), pixels_.end()), "abc") << mot;
  }
  // Neither kind: nothing read, nothing changed, and still true.
  const std::size_t calls = Fake().calls.size();
  // The trailing space makes the last three characters "mp ", and "bm" and "MO" are too short to
  // have three, so taking the ending must cope with short paths.
  for (const char* other : {"odd.png", "odd.bmp ", "bm", "a.bmp.txt", "MO"}) {
    pixels_.assign(5, 9);
    height_ = -3;
    width_ = -4;
    EXPECT_EQ(OGLUtils::LoadTextureImage(other, pixels_, height_, width_), base::True);
    EXPECT_EQ(pixels_, OGLUtils::PixelArray(5, 9)) << other;
    EXPECT_EQ(height_, -3);
    EXPECT_EQ(width_, -4);
  }
  EXPECT_EQ(Fake().calls.size(), calls);
}

// The host double throws Ended where the real program would stop, which lets the test go on and
// look at the status and the calls.
TEST_F(TextureImageTest, AnEmptyPathEndsTheProgramSilently) {
  try {
    OGLUtils::LoadTextureImage("", pixels_, height_, width_);
    FAIL() << "returned";
  } catch (const FakeHost::Ended& e) {
    EXPECT_NE(e.status, 0);
  }
  // The only call recorded is the end itself: no form, picture or message comes before it.
  EXPECT_EQ(Fake().calls, (std::vector<std::string>{"End(1)"}));
}

TEST_F(TextureImageTest, AMotFileIsTheRawArrayAfterWidthAndHeight) {
  // Two pixels side by side: the left one's red, green, blue, then the right one's.
  WriteFile("data/odd.mot", Mot(2, 1, "\x10\x20\x30\x40\x50\x60") + "ignored tail");
  // The size gives 2 * 1 * 3 = 6 bytes to read, and what follows them is left alone. Unlike a
  // BMP's, these bytes are neither flipped nor reordered.
  EXPECT_EQ(OGLUtils::LoadTextureImage("Data\\ODD.MOT", pixels_, height_, width_), base::True);
  EXPECT_EQ(width_, 2);
  EXPECT_EQ(height_, 1);
  EXPECT_EQ(pixels_, (OGLUtils::PixelArray{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
  // Width comes first in the file: 1 x 2 is another picture of the same bytes.
  WriteFile("data/odd.mot", Mot(1, 2, "\x10\x20\x30\x40\x50\x60"));
  OGLUtils::LoadTextureImage("Data\\ODD.MOT", pixels_, height_, width_);
  EXPECT_EQ(width_, 1);
  EXPECT_EQ(height_, 2);
}

TEST_F(TextureImageTest, ABadMotFileIsAnErrorNamingItNeverAHugeAllocation) {
  // The sizes are judged before the data, so a bad size is reported as such even with no pixels
  // behind it. Three bytes a pixel at INT32_MAX squared exceeds a signed 64-bit number, so the
  // limit cannot rest on that product. The largest size allowed asks for 805,306,368 bytes, so the
  // file's length must be checked before the array is sized. A 2 x 2 picture needs 12 bytes and
  // gets 11.
  struct Case {
    const char* name;
    std::string bytes;
    base::ErrorKind kind;
  } cases[] = {
      {"zero width", Mot(0, 4, ""), base::ErrorKind::SubscriptOutOfRange},
      {"negative height", Mot(4, -1, std::string(48, 'x')), base::ErrorKind::SubscriptOutOfRange},
      {"most negative width", Mot(INT32_MIN, 1, ""), base::ErrorKind::SubscriptOutOfRange},
      {"beyond 16384 x 16384", Mot(16385, 16384, ""), base::ErrorKind::OutOfMemory},
      {"huge in both", Mot(INT32_MAX, INT32_MAX, ""), base::ErrorKind::OutOfMemory},
      {"largest size, no pixels", Mot(16384, 16384, "abc"), base::ErrorKind::InputPastEndOfFile},
      {"one byte short", Mot(2, 2, std::string(11, 'x')), base::ErrorKind::InputPastEndOfFile},
      {"short header", std::string("\x02\x00\x00\x00\x01", 5),
       base::ErrorKind::InputPastEndOfFile},
      {"empty file", "", base::ErrorKind::InputPastEndOfFile},
  };
  for (const auto& c : cases) {
    WriteFile("data/odd.mot", c.bytes);
    try {
      OGLUtils::LoadTextureImage("Data\\ODD.MOT", pixels_, height_, width_);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << c.name << ": " << e.what();
      // The error names the file as it was found on disk, not as "Data\\ODD.MOT" was asked for.
      EXPECT_EQ(e.File(), "data/odd.mot") << c.name;
      EXPECT_FALSE(e.Detail().empty()) << c.name;
    }
    // Capacity, unlike size, would still show a large allocation that had been made and then
    // emptied.
    EXPECT_LT(pixels_.capacity(), 1000u) << c.name;
  }
  fs::remove("data/odd.mot");
  try {
    OGLUtils::LoadTextureImage("Data\\ODD.MOT", pixels_, height_, width_);
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::FileNotFound);
    // With the file gone, only the folder can be matched: it takes its spelling from the disk,
    // while the missing name stays as it was asked for.
    EXPECT_EQ(e.File(), "data/ODD.MOT");
  }
}

}  // namespace
