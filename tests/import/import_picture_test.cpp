// --picture: a PNG, JPEG, TGA or BMP becomes the world's data/ODD.BMP, a
// 24-bit BMP the program reads, within the sizes it takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "model_fixtures.h"
#include "pictures.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::Import;
using import_fixtures::ReadFile;
using import_fixtures::WriteFile;

// Reads four bytes as a little-endian number: 40, 0, 0, 0 gives 40. Each byte passes through
// unsigned char so that one of 128 or more is not sign-extended over the others, and the top byte
// is widened before its shift so that it cannot overflow an int. The string must reach at least to
// at + 3.
std::uint32_t At32(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

class ImportPictureTest : public ::testing::Test {
 protected:
  // Declared first because dir_ refers to the path inside it and out_ is built from dir_; members
  // are initialised in this order.
  testing_support::ScopedWorkDir work_{"import-picture"};
  const fs::path& dir_ = work_.Path();
  const fs::path out_ = dir_ / "out";
};

TEST_F(ImportPictureTest, EachKindBecomesA24BitBmpTheProgramReads) {
  WriteFile(dir_ / "room.obj", import_fixtures::BoxRoomObj());
  WriteFile(dir_ / "given.bmp", ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / "LIGHTS.BMP"));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"red.png", import_fixtures::Png(40, 30, 0xff0000)},
      {"red.jpg", import_fixtures::Jpeg(40, 30, 0xff0000)},
      {"red.tga", import_fixtures::Tga(40, 30, 0xff0000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the ODD.BMP of the round before would still be there and the import, run
    // without --force, would refuse to replace it.
    fs::remove_all(out_);
    WriteFile(dir_ / c.name, c.bytes);
    auto run = Import({"--picture", (dir_ / c.name).string(), (dir_ / "room.obj").string(),
                       out_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("; the picture from " + std::string(c.name)), std::string::npos);
    EXPECT_NE(run.out.find("; one picture copied"), std::string::npos) << "LIGHTS.BMP";
    const std::string bmp = ReadFile(out_ / "data" / "ODD.BMP");
    // The 14-byte file header and the 40-byte information header come to 54, so the fixed offsets
    // read from them below lie inside the string.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(At32(bmp, 18), 40u);  // width
    EXPECT_EQ(At32(bmp, 22), 30u);  // height
    EXPECT_EQ(bmp[28], 24);         // bits a pixel
    // The first pixel of the bottom row: blue, green, red.
    EXPECT_LE(static_cast<unsigned char>(bmp[54]), 8);
    // Red sits at 56, two bytes after blue. The margin of 8 at either end is for the JPEG, whose
    // compression does not give back exactly 255 and 0.
    EXPECT_GE(static_cast<unsigned char>(bmp[56]), 247);
    EXPECT_EQ(quorvale_import::ProgramCannotRead(out_ / "data" / "ODD.BMP"), "");
  }
  // A BMP given is written anew the same way, and an existing picture is
  // replaced only with --force.
  fs::remove(out_ / "data" / "world.txt");
  // The loop's last ODD.BMP is still in place while world.txt has been removed, so the refusal
  // expected here is about the picture and not about the world file.
  auto run = Import({"--picture", (dir_ / "given.bmp").string(), (dir_ / "room.obj").string(),
                     out_.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ODD.BMP already exists; --force replaces it with"), std::string::npos)
      << run.err;
  run = Import({"--force", "--picture", (dir_ / "given.bmp").string(), (dir_ / "room.obj").string(),
                out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(quorvale_import::ProgramCannotRead(out_ / "data" / "ODD.BMP"), "");
}

TEST_F(ImportPictureTest, ALargePictureIsHalvedUntilTheProgramTakesIt) {
  // 5000 x 4000: more than the 4096 x 4096 pixels in all the program takes.
  WriteFile(dir_ / "big.png", import_fixtures::Png(5000, 4000, 0x00ff00));
  // 5000 x 4000 is 20,000,000 pixels against a limit of 16,777,216. One halving gives 2500 x 2000,
  // or 5,000,000, so a second would be one too many.
  const std::string bmp = quorvale_import::BmpFromPicture(dir_ / "big.png");
  EXPECT_EQ(At32(bmp, 18), 2500u);
  EXPECT_EQ(At32(bmp, 22), 2000u);
  WriteFile(dir_ / "big.bmp", bmp);
  EXPECT_EQ(quorvale_import::ProgramCannotRead(dir_ / "big.bmp"), "");
}

TEST_F(ImportPictureTest, WhatIsNoPictureStopsTheImportBeforeAnythingIsWritten) {
  WriteFile(dir_ / "room.obj", import_fixtures::BoxRoomObj());
  WriteFile(dir_ / "notes.png", "not a picture at all");
  WriteFile(dir_ / "empty.png", "");
  // missing.png is never written, and "." makes the path name the work folder itself, which exists
  // but is no file.
  const std::pair<std::string, const char*> cases[] = {
      {"notes.png", "notes.png: not a PNG, JPEG, TGA or BMP picture"},
      {"empty.png", "empty.png: the file is empty"},
      {"missing.png", "missing.png: No such file"},
      {".", ".: not a regular file"},
  };
  for (const auto& [name, says] : cases) {
    SCOPED_TRACE(name);
    auto run = Import({"--picture", (dir_ / name).string(), (dir_ / "room.obj").string(),
                       out_.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    // No round may create the output folder, which is also why the loop has no need to clear it
    // between cases.
    EXPECT_FALSE(fs::exists(out_));
  }
}

}  // namespace
