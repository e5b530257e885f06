// The six texture objects on a real context: names, filters, which slots
// carry mipmaps, what was uploaded, and texture-coordinate generation.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../../tools/data_generator.h"
#include "base/values.h"
#include "support/fake_host.h"
#include "support/gl_context.h"
#include "support/work_dir.h"
#include "world/texture_images.h"
#include "world/textures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeHost;

// Runs the texture code on a real GL context while the pictures come from the host double. The
// context is the first member, so it exists before anything else here and is destroyed last. SetUp
// runs after all three members are built, so the directory it creates lands in the scratch
// directory.
class TextureObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("data");
    // The world's picture: 64 x 64, pixel (x, y from the top) is (x, y, 200).
    FakeHost::Picture odd{64, 64, {}};
    // Colours are 0x00BBGGRR, so x is the red byte and y the green: pixel (3, 5) is 0x00C80503.
    // Each texel thus tells which picture position it came from.
    for (std::uint32_t y = 0; y < 64; ++y)
      for (std::uint32_t x = 0; x < 64; ++x) odd.pixels.push_back(200u << 16 | y << 8 | x);
    host_.fake.pictures["Data\\ODD.BMP"] = odd;
    host_.fake.pictures["Data\\LIGHTS.BMP"] = FakeHost::Picture{32, 16, std::vector<std::uint32_t>(32 * 16, 0x0000FF00)};
  }
  // Leaves the texture bound, as the other readers here do, so a query that follows can rely on
  // the binding.
  static GLint Param(GLuint name, GLenum which) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, which, &v);
    return v;
  }
  // GL reports width 0 for a level that was never specified, so the tests also use this to ask
  // whether a level or a whole image was uploaded.
  static GLint LevelWidth(GLuint name, GLint level) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &v);
    return v;
  }
  // Rows are packed without gaps, because the buffer holds exactly 3 * w * h bytes. With the
  // default alignment of 4, a 3 x 2 image would have its second row written at byte 12 and end at
  // byte 21 of an 18-byte buffer. The default is put back afterwards.
  static std::vector<std::uint8_t> Level0(GLuint name, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(3 * w * h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
  }
  static void WriteFile(const std::string& path, const datagen::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  testing_support::OffscreenGL gl_;
  testing_support::ScopedFakeHost host_;
  testing_support::ScopedWorkDir workDir_{"gltex"};
};

TEST_F(TextureObjectsTest, SixNamedObjectsWithTheirFiltersAndMipmapsOnTheThirdOfEach) {
  ASSERT_EQ(OGLUtils::CreateTextures(), base::True);
  const auto& names = OGLUtils::TextureNames;
  EXPECT_EQ(std::set<std::uint32_t>(names.begin(), names.end()).size(), 6u);
  // Slots 0 to 2 hold the world picture and 3 to 5 the title picture, each in the order nearest,
  // linear, mipmapped.
  struct Slot {
    GLint mag, min, width, height;
    bool mipmapped;
  } slots[6] = {
      {GL_NEAREST, GL_NEAREST, 64, 64, false},
      {GL_LINEAR, GL_LINEAR, 64, 64, false},
      {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, 64, 64, true},
      {GL_NEAREST, GL_NEAREST, 32, 16, false},
      {GL_LINEAR, GL_LINEAR, 32, 16, false},
      {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, 32, 16, true},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_NE(names[i], 0u);
    EXPECT_TRUE(glIsTexture(names[i]));
    EXPECT_EQ(Param(names[i], GL_TEXTURE_MAG_FILTER), slots[i].mag);
    EXPECT_EQ(Param(names[i], GL_TEXTURE_MIN_FILTER), slots[i].min);
    // Wrap modes are left at GL's default.
    EXPECT_EQ(Param(names[i], GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(LevelWidth(names[i], 0), slots[i].width);
    GLint h = 0;
    // Reads the texture that LevelWidth has just left bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(h, slots[i].height);
    EXPECT_EQ(LevelWidth(names[i], 1) > 0, slots[i].mipmapped);
  }
  // Halving 64 six times gives 1, so level 6 is the last one.
  EXPECT_EQ(LevelWidth(names[2], 6), 1);  // the whole chain down to 1 x 1
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureObjectsTest, TheUploadIsThePixelArrayBottomRowFirst) {
  ASSERT_EQ(OGLUtils::CreateTextures(), base::True);
  for (int slot : {0, 1}) {
    auto texels = Level0(OGLUtils::TextureNames[slot], 64, 64);
    for (int row = 0; row < 64; ++row)
      for (int x = 0; x < 64; ++x) {
        // Three bytes per texel and 64 texels per row: x = 2 in row 1 starts at byte 3 * 66 = 198.
        std::size_t at = 3 * (x + 64 * static_cast<std::size_t>(row));
        ASSERT_EQ(texels[at], x);
        ASSERT_EQ(texels[at + 1], 63 - row);  // row 0 is the picture's bottom
        ASSERT_EQ(texels[at + 2], 200);
      }
  }
  auto title = Level0(OGLUtils::TextureNames[3], 32, 16);
  // The title picture is filled with 0x0000FF00, which is pure green in either channel order.
  EXPECT_EQ((std::vector<int>{title[0], title[1], title[2]}), (std::vector<int>{0, 255, 0}));
}

TEST_F(TextureObjectsTest, TextureCoordinatesAreGeneratedSphereMapInSObjectLinearInT) {
  ASSERT_EQ(OGLUtils::CreateTextures(), base::True);
  GLint s = 0, t = 0;
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &s);
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &t);
  EXPECT_EQ(s, GL_SPHERE_MAP);
  EXPECT_EQ(t, GL_OBJECT_LINEAR);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
  GLint align = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  EXPECT_EQ(align, 4);  // the pixel-store state is never set
}

// A picture that cannot be used affects only its own three slots: the other picture is still
// uploaded. Only the world picture decides the result, as the second call returns True without a
// title image.
TEST_F(TextureObjectsTest, AWorldImageOfNeitherKindIsReportedNotUploaded) {
  EXPECT_EQ(OGLUtils::CreateTexturesFrom("Data\\ODD.GIF", "Data\\LIGHTS.BMP"), base::False);
  EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[0], 0), 0);
  EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[2], 0), 0);
  EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[3], 0), 32);
  // A title image of neither kind leaves its slots and the generation alone.
  EXPECT_EQ(OGLUtils::CreateTexturesFrom("Data\\ODD.BMP", "Data\\LIGHTS"), base::True);
  EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[0], 0), 64);
  // The first call left a 32-wide title texture in this slot, so a width of 0 shows that the name
  // no longer refers to it.
  EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[3], 0), 0);
}

TEST_F(TextureObjectsTest, RowsThatMissTheUnpackAlignmentShearButStayInsideTheArray) {
  // 3 x 2 pixels: rows of 9 bytes, which GL reads 12 apart.
  std::vector<std::uint32_t> rgb;
  // Grey levels 10 to 60, top row first, so 10, 20, 30 lie above 40, 50, 60. Equal channels make a
  // shift by whole pixels easy to read in the result.
  for (std::uint32_t i = 0; i < 6; ++i) rgb.push_back(0x010101u * (10 * i + 10));
  WriteFile("data/odd.mot", datagen::EncodeMot(3, 2, rgb));
  ASSERT_EQ(OGLUtils::CreateTexturesFrom("Data\\ODD.MOT", "Data\\LIGHTS.BMP"), base::True);
  auto texels = Level0(OGLUtils::TextureNames[0], 3, 2);
  // The array, bottom row first: 40 40 40 50 50 50 60 60 60 | 10 .. 30 30 30.
  // GL takes its second row from byte 12, so that row starts at the second
  // pixel and ends in the zeros past the array, never in foreign memory.
  std::vector<int> expected = {40, 40, 40, 50, 50, 50, 60, 60, 60,  // row 0
                               20, 20, 20, 30, 30, 30, 0, 0, 0};    // bytes 12 to 20
  EXPECT_EQ(std::vector<int>(texels.begin(), texels.end()), expected);
}

TEST_F(TextureObjectsTest, APictureLargerThanTheLargestTextureIsAnErrorNamingTheFile) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // The picture is one pixel high, so its pixel count equals its width, largest + 1. If that
  // exceeds the reader's own pixel limit, no readable picture can be too wide for the driver and
  // the case cannot be built. The sum is taken in 64 bits so that it cannot overflow.
  if (static_cast<std::uint64_t>(largest) + 1 > OGLUtils::kMaxMotPixels)
    GTEST_SKIP() << "the driver takes every size a picture may have";
  WriteFile("data/lights.mot", datagen::SolidMot(largest + 1, 1, 0x808080));
  try {
    // The world picture is valid, so the error has to come from the title picture.
    OGLUtils::CreateTexturesFrom("Data\\ODD.BMP", "Data\\LIGHTS.MOT");
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture);
    // The error carries the path as found on disk, not the spelling passed in.
    EXPECT_EQ(e.File(), "data/lights.mot");
    EXPECT_NE(e.Detail().find(std::to_string(largest + 1) + " x 1"), std::string::npos)
        << e.Detail();
  }
}

TEST_F(TextureObjectsTest, EachNewContextGetsItsOwnTexturesFromFreshReads) {
  ASSERT_EQ(OGLUtils::CreateTextures(), base::True);
  {
    // A second context becomes current for this block, so the names made inside it are looked up
    // there and not in the fixture's context.
    testing_support::OffscreenGL second;
    // Swapped after the first load: a cached copy would still be 64 wide.
    host_.fake.pictures["Data\\ODD.BMP"] = FakeHost::Picture{8, 8, std::vector<std::uint32_t>(64, 0xFF)};
    ASSERT_EQ(OGLUtils::CreateTextures(), base::True);
    EXPECT_EQ(LevelWidth(OGLUtils::TextureNames[0], 0), 8);  // read again, not cached
  }
  // Two pictures for each of the two CreateTextures calls.
  EXPECT_EQ(host_.fake.CallsStartingWith("LoadPicture").size(), 4u);
  // The form that decodes the pictures is made once and reused by the second call, even though the
  // GL context has changed.
  EXPECT_EQ(host_.fake.CallsStartingWith("CreateForm").size(), 1u);
}

}  // namespace
