// Pictures whose headers announce more than any texture can be. Run-length
// coding lets a file of a few dozen bytes describe an enormous picture quite
// legally (an end-of-picture mark leaves the rest blank), so the file's own
// length says nothing: the announced size itself is what must be bounded,
// before the decoder allocates for it, and a header too short to state it
// is no picture. Found by fuzzing the picture box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/picture/bmp.h"

namespace {

namespace fs = std::filesystem;

// An 8-bit run-length picture of the given size whose data is only the
// end-of-picture mark.
std::vector<std::uint8_t> BlankRlePicture(std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> b;
  auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const std::uint32_t offset = 14 + 40 + 2 * 4;
  b.push_back('B');
  b.push_back('M');
  u32(offset + 2);
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(8);
  u32(1);  // run-length, 8 bits
  u32(2);
  u32(2835);
  u32(2835);
  u32(2);  // two palette entries: black and white
  u32(0);
  for (std::uint8_t v : {0, 0, 0, 0, 255, 255, 255, 0}) b.push_back(v);
  b.push_back(0);  // end of picture
  b.push_back(1);
  return b;
}

class HugePictures : public ::testing::Test {
 protected:
  HugePictures() {
    std::string pattern = (fs::temp_directory_path() / "quorvale-huge-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~HugePictures() override { fs::remove_all(dir_); }

  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / "ODD.BMP";
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  fs::path dir_;
};

TEST_F(HugePictures, AnnouncedSizesBeyondATextureAreRefusedBeforeDecoding) {
  const struct {
    std::int32_t width, height;
  } refused[] = {
      {4, 16700000},   // the fuzzer's find: 64 bytes announcing 67 million pixels
      {4, -16700000},  // the same, top row first
      {16385, 1},      // wider than any texture
      {1, 16385},
      {16384, 4096},   // each side allowed, but 256 MB of pixels
      {4096, 4097},
  };
  for (const auto& c : refused) {
    const std::string path = Write(BlankRlePicture(c.width, c.height));
    try {
      host::picture::Picture pic = host::picture::DecodeBmp(path);
      ADD_FAILURE() << c.width << " x " << c.height << " decoded as " << pic.width << " x "
                    << pic.height;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture) << c.width << " x " << c.height;
      EXPECT_EQ(e.File(), path);
    }
  }
}

// The fuzzer's second find: 25 bytes of the old core header, which gives
// 16-bit sizes, announcing 65281 x 63743 pixels and ending before the rest
// of the header. SDL reads on past the end and asks for gigabytes.
TEST_F(HugePictures, AHeaderCutShortIsRefusedWhateverItAnnounces) {
  const std::vector<std::uint8_t> cases[] = {
      {'B', 'M', 0x02, 0, 0, 0xee, 0, 0, 0x10, 0x01, 0, 0x88, 0, 0x28, 12, 0, 0, 0, 0x01, 0xff,
       0xff, 0xf8, 0, 0x10, 0x01},
      {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 0x10, 0},
      {'B', 'M', 0x46, 0, 0, 0},
  };
  for (const auto& bytes : cases) {
    const std::string path = Write(bytes);
    try {
      host::picture::Picture pic = host::picture::DecodeBmp(path);
      ADD_FAILURE() << bytes.size() << " bytes decoded as " << pic.width << " x " << pic.height;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture) << bytes.size() << " bytes";
      EXPECT_EQ(e.File(), path);
    }
  }
}

TEST_F(HugePictures, LongAndTallPicturesWithinTheBoundsStillDecode) {
  const struct {
    std::int32_t width, height;
  } accepted[] = {{16384, 1}, {1, 16384}, {2048, 2048}};
  for (const auto& c : accepted) {
    const host::picture::Picture pic = host::picture::DecodeBmp(Write(BlankRlePicture(c.width, c.height)));
    EXPECT_EQ(pic.width, c.width);
    EXPECT_EQ(pic.height, c.height);
    EXPECT_EQ(pic.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
  }
}

}  // namespace
