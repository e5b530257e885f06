// The picture box of the SDL host: BMP files made here, of several depths
// and row orders, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/sdl/sdl_host.h"
#include "support/no_events.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

using testing_support::NoEvents;

// Low byte first, as BMP fields are stored; bits above the sixteenth are dropped, so 0x1234 goes
// in as 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// The low half goes in before the high half, which keeps the whole value little-endian: 0x12345678
// becomes 78 56 34 12.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A picture as rows of 0xRRGGBB, top row first.
using Rows = std::vector<std::vector<std::uint32_t>>;

// An uncompressed BMP of `rows`: 24-bit, or 8-bit with a palette of the
// picture's colours; stored bottom-up unless `topDown`.
std::vector<std::uint8_t> MakeBmp(const Rows& rows, int bits, bool topDown) {
  // The width comes from the first row, so `rows` must not be empty and its rows must all be of
  // one length.
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::vector<std::uint32_t> palette;
  // Colours enter in the order they are first met, each once. Pixels are later stored as one-byte
  // indices, so an 8-bit picture can have at most 256 different colours.
  if (bits == 8)
    for (const auto& r : rows)
      for (auto c : r)
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  // A stored row is filled up to a multiple of four bytes: three pixels take 9 bytes and become 12
  // at 24 bits, or 3 and become 4 at 8 bits.
  const int stride = ((w * bits / 8) + 3) & ~3;
  // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry: at 54 without a palette, at 78 with six colours.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  std::vector<std::uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + stride * h);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, w);
  // A negative height marks rows stored top first; a height of 2 is then written as 0xFFFFFFFE.
  Put32(b, topDown ? static_cast<std::uint32_t>(-h) : h);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);  // no compression
  Put32(b, stride * h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<std::uint32_t>(palette.size()));
  Put32(b, 0);
  for (auto c : palette) Put32(b, c);  // B, G, R, 0 in the file
  for (int i = 0; i < h; ++i) {
    // Bottom-up, the last row is written first: with two rows, i = 0 takes rows[1].
    const auto& row = rows[topDown ? i : h - 1 - i];
    std::size_t start = b.size();
    for (auto c : row) {
      if (bits == 8) {
        b.push_back(static_cast<std::uint8_t>(
            std::find(palette.begin(), palette.end(), c) - palette.begin()));
      } else {
        // A 24-bit pixel lies in the file as blue, green, red.
        b.push_back(c & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back((c >> 16) & 0xFF);
      }
    }
    while (b.size() - start < static_cast<std::size_t>(stride)) b.push_back(0);
  }
  return b;
}

// The host gives pixels with red in the lowest byte, while the test pictures are written 0xRRGGBB.
// Swapping the outer bytes turns 0x123456 into 0x563412.
std::uint32_t AsBgr(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

class SdlHostPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(sdl.Start(&why)) << why;
    // The test's name is part of the directory's, so tests of this fixture running side by side do
    // not overwrite or remove each other's files.
    dir = fs::temp_directory_path() /
          ("quorvale-picture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    form = sdl.CreateForm(&events);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Makes missing parent directories, so `name` may hold a subdirectory, and replaces a file
  // already there. The stream is a temporary, closed at the end of its statement, so the file is
  // complete before its path is returned.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }

  // A load that raises nothing fails the test here, but the caller still gets an error object to
  // look at, of kind InternalError. Exceptions of other types pass through.
  base::RuntimeError ErrorOf(const std::string& path) {
    try {
      sdl.LoadPicture(form, path);
    } catch (const base::RuntimeError& e) {
      return e;
    }
    ADD_FAILURE() << "no error for " << path;
    return base::RuntimeError(base::ErrorKind::InternalError);
  }

  sdl::SdlHost sdl;
  NoEvents events;
  FormId form = 0;
  fs::path dir;
};

// 3 wide (rows need padding) and 2 high, every pixel different.
const Rows kPicture = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x102030, 0xFFFFFF, 0x000000}};

}  // namespace

TEST_F(SdlHostPicture, DepthsAndRowOrdersDecodeToTheSamePixels) {
  struct Case {
    int bits;
    bool topDown;
  } cases[] = {{24, false}, {24, true}, {8, false}, {8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : " bottom-up"));
    const std::string path =
        Write(std::string("p").append(std::to_string(c.bits)).append(c.topDown ? "t.bmp" : "b.bmp"),
              MakeBmp(kPicture, c.bits, c.topDown));
    sdl.LoadPicture(form, path);
    ASSERT_EQ(sdl.PictureScaleWidth(form), 3.0f);
    ASSERT_EQ(sdl.PictureScaleHeight(form), 2.0f);
    std::vector<std::uint32_t> row;
    for (int y = 0; y < 2; ++y) {
      sdl.PictureRow(form, y, row);
      ASSERT_EQ(row.size(), 3u);
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(sdl.PicturePoint(form, float(x), float(y)), AsBgr(kPicture[y][x]))
            << "(" << x << ", " << y << ")";
        EXPECT_EQ(row[x], AsBgr(kPicture[y][x])) << "row " << y << ", pixel " << x;
      }
    }
  }
  // The picture box never needed a window.
  EXPECT_EQ(sdl.NativeWindow(form), nullptr);
}

TEST_F(SdlHostPicture, PathsWithBackslashesAndOtherCaseFindTheFile) {
  Write("data/odd.bmp", MakeBmp({{0x123456}}, 24, false));
  // Directory and file name both differ in case from what was written, and the backslash is an
  // ordinary character to a POSIX file system, so the path as given names no file there.
  sdl.LoadPicture(form, (dir / "Data\\ODD.BMP").string());
  EXPECT_EQ(sdl.PicturePoint(form, 0, 0), 0x563412u);
}

TEST_F(SdlHostPicture, PointsOutsideThePictureAreRefused) {
  sdl.LoadPicture(form, Write("p.bmp", MakeBmp(kPicture, 24, false)));
  // 3 and 2 are the first coordinates past the right and bottom edges. NaN compares false with
  // everything, so a plain test for "below zero or too large" would let it through.
  const float cases[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {2.5f, 2}, {NAN, 0}, {0, INFINITY}};
  for (const auto& c : cases) {
    try {
      sdl.PicturePoint(form, c[0], c[1]);
      ADD_FAILURE() << "no error at (" << c[0] << ", " << c[1] << ")";
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidProcedureCall);
    }
  }
  // Coordinates are cut down to the pixel they fall in: (2.5, 1.5) is pixel (2, 1). Rounding up
  // would leave the picture.
  EXPECT_EQ(sdl.PicturePoint(form, 2.5f, 1.5f), AsBgr(kPicture[1][2])) << "inside the last pixel";
  std::vector<std::uint32_t> row;
  for (int y : {-1, 2}) {
    try {
      sdl.PictureRow(form, y, row);
      ADD_FAILURE() << "no error at row " << y;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidProcedureCall);
    }
  }
}

TEST_F(SdlHostPicture, MissingAndBrokenFilesRaiseErrorsNamingThem) {
  const std::string missing = (dir / "Data\\NONE.BMP").string();
  auto e = ErrorOf(missing);
  EXPECT_EQ(e.Kind(), base::ErrorKind::FileNotFound);
  // Named with forward slashes, as the user's file system writes it.
  EXPECT_EQ(e.File(), (dir / "Data" / "NONE.BMP").string());

  const std::string text = Write("text.bmp", {'h', 'e', 'l', 'l', 'o'});
  e = ErrorOf(text);
  EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture);
  EXPECT_EQ(e.File(), text);
  EXPECT_FALSE(e.Detail().empty()) << "the decoder's reason";

  auto cut = MakeBmp(kPicture, 24, false);
  // The whole file is 54 + 2 * 12 = 78 bytes. The 68 left hold the headers, the first stored row
  // and only two bytes of the second.
  cut.resize(cut.size() - 10);
  const std::string truncated = Write("cut.bmp", cut);
  EXPECT_EQ(ErrorOf(truncated).Kind(), base::ErrorKind::InvalidPicture);

  // A header that claims 60000 x 60000 pixels is refused before anything
  // that size is asked for.
  auto huge = MakeBmp({{0}}, 24, false);
  // Width is at byte 18 and height at byte 22, low byte first: 60 EA 00 00 is 0xEA60, or 60000.
  huge[18] = 0x60, huge[19] = 0xEA, huge[20] = 0, huge[21] = 0;
  huge[22] = 0x60, huge[23] = 0xEA, huge[24] = 0, huge[25] = 0;
  const std::string big = Write("big.bmp", huge);
  e = ErrorOf(big);
  EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture);
  EXPECT_EQ(e.File(), big);
}

TEST_F(SdlHostPicture, AFailedLoadKeepsTheLastPicture) {
  sdl.LoadPicture(form, Write("p.bmp", MakeBmp(kPicture, 24, false)));
  // The file ends inside its header. ErrorOf also checks that this load did fail; otherwise the
  // test would prove nothing.
  ErrorOf(Write("bad.bmp", {'B', 'M', 0, 0}));
  EXPECT_EQ(sdl.PictureScaleWidth(form), 3.0f);
  EXPECT_EQ(sdl.PicturePoint(form, 0, 0), AsBgr(kPicture[0][0]));
}

// Pictures announced ahead are decoded before they are asked for: a file
// changed in between still gives what was read, once; the next load, and a
// broken file announced, are read as ever.
TEST_F(SdlHostPicture, AnnouncedPicturesAreDecodedAheadAndTakenOnce) {
  const std::string one = Write("one.bmp", MakeBmp({{0x123456}}, 24, false));
  const std::string bad = Write("bad.bmp", {'B', 'M', 0, 0});
  sdl.PreparePictures({one, bad}, 100);
  // This load has to come before one.bmp is rewritten, or the decoding ahead might read the new
  // bytes.
  sdl.LoadPicture(form, Write("other.bmp", MakeBmp({{0x0000FF}}, 24, false)));  // waits for them
  Write("one.bmp", MakeBmp({{0xABCDEF}}, 24, false));
  sdl.LoadPicture(form, one);
  EXPECT_EQ(sdl.PicturePoint(form, 0, 0), 0x563412u) << "decoded ahead, before the change";
  sdl.LoadPicture(form, one);
  EXPECT_EQ(sdl.PicturePoint(form, 0, 0), 0xEFCDABu) << "decoded anew";
  // Announcing the broken file raised nothing; its error comes only when the picture is loaded,
  // and still names the file.
  const base::RuntimeError e = ErrorOf(bad);
  EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture);
  EXPECT_NE(e.BoxText().find("bad.bmp"), std::string::npos) << e.BoxText();
}
