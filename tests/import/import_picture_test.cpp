// --picture: a PNG, JPEG, TGA or BMP becomes the world's data/ODD.BMP, a
// 24-bit BMP the program reads, within the sizes it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model_fixtures.h"
#include "import_error.h"
#include "pictures.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::At32;
using import_fixtures::Import;
using import_fixtures::ReadFile;
using import_fixtures::WriteFile;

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

// A JPEG of a few hundred bytes whose frame header is made to claim
// `width` x `height`.
std::string JpegClaiming(int width, int height) {
  std::string jpeg = import_fixtures::Jpeg(8, 8, 0x808080);
  const std::size_t sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width);
  return jpeg;
}

// An uncompressed 24-bit TGA of one colour.
std::string PlainTga(int width, int height) {
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = static_cast<char>(width);
  tga[13] = static_cast<char>(width >> 8);
  tga[14] = static_cast<char>(height);
  tga[15] = static_cast<char>(height >> 8);
  tga[16] = 24;
  tga.append(static_cast<std::size_t>(width) * height * 3, '\x40');
  return tga;
}

std::string Cut(std::string bytes, std::size_t keep) {
  bytes.resize(std::min(bytes.size(), keep));
  return bytes;
}

TEST_F(ImportPictureTest, EachKindOfBadPictureIsRefusedWithTheFileAndTheReason) {
  const std::string bmp = ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / "LIGHTS.BMP");
  const std::string png = import_fixtures::Png(64, 64, 0x336699);
  const std::string jpeg = import_fixtures::Jpeg(64, 64, 0x336699);
  const std::string rleTga = import_fixtures::Tga(64, 64, 0x336699);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      // Formats the decoder could read once, now left out of it.
      {"sky.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 8\n" + std::string(200, '\x01'),
       "not a PNG, JPEG, TGA or BMP picture"},
      {"layers.psd", "8BPS\x00\x01" + std::string(200, '\0'), "not a PNG, JPEG, TGA or BMP picture"},
      {"grey.ppm", "P6\n4 4\n255\n" + std::string(48, '\x7f'), "not a PNG, JPEG, TGA or BMP picture"},
      {"moving.gif", "GIF89a\x04\x00\x04\x00\x80\x00\x00" + std::string(100, '\0'),
       "not a PNG, JPEG, TGA or BMP picture"},
      // Told by their bytes, not their names.
      {"really-a-gif.png", "GIF89a\x04\x00\x04\x00\x80\x00\x00" + std::string(100, '\0'),
       "not a PNG, JPEG, TGA or BMP picture"},
      // A header that claims far more than its file holds.
      {"huge.jpg", JpegClaiming(8000, 8000), "claims 8000 x 8000 pixels, more than a file of"},
      // Cut short: refused, never decoded into pixels that were not there.
      {"cut.png", Cut(png, png.size() - 20), "the file is cut short"},
      {"cut.jpg", Cut(jpeg, jpeg.size() / 2), "the file is cut short"},
      {"cut.bmp", Cut(bmp, bmp.size() - 100), "the file is cut short"},
      {"cut-plain.tga", Cut(PlainTga(32, 32), 18 + 32 * 31 * 3), "the file is cut short"},
      {"cut-rle.tga", Cut(rleTga, rleTga.size() - 3), "the file is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    WriteFile(dir_ / c.name, c.bytes);
    try {
      quorvale_import::BmpFromPicture(dir_ / c.name);
      ADD_FAILURE() << "accepted";
    } catch (const quorvale_import::ImportError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.find((dir_ / c.name).string() + ": "), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  // The same pictures whole are taken, the misnamed JPEG among them.
  WriteFile(dir_ / "jpeg-named.png", jpeg);
  WriteFile(dir_ / "plain.tga", PlainTga(32, 32));
  WriteFile(dir_ / "rle.tga", rleTga);
  WriteFile(dir_ / "whole.png", png);
  const std::pair<const char*, std::uint32_t> whole[] = {
      {"jpeg-named.png", 64}, {"plain.tga", 32}, {"rle.tga", 64}, {"whole.png", 64}};
  for (const auto& [name, width] : whole) {
    SCOPED_TRACE(name);
    const std::string out = quorvale_import::BmpFromPicture(dir_ / name);
    EXPECT_EQ(At32(out, 18), width);
  }
}

TEST_F(ImportPictureTest, TheDecoderIsTheImportersOwnNotOneTheLinkerFinds) {
  // Another library's decoder (libdraco exports one) must not be the one
  // called: the importer asks the dynamic linker for no stb_image symbol.
  const std::string tool = std::string(QUORVALE_IMPORT_TOOL_DIR) + "/quorvale-import";
  const std::string command = "nm -D --undefined-only '" + tool + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listed;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) listed.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0) << listed;
  EXPECT_NE(listed.find("GLIBC"), std::string::npos) << "nm listed nothing: " << listed;
  EXPECT_EQ(listed.find("stbi_"), std::string::npos) << listed;
}

}  // namespace
