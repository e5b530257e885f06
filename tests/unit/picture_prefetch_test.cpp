// Pictures decoded ahead on a helper thread: each taken once, as the
// decoder gives it; the prefetch bounded by the pixels it may hold, ended
// by the first picture it cannot make, and dropped on request.
#include "host/picture/picture_prefetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/work_dir.h"

namespace {

using host::picture::DecodeBmp;
using host::picture::DropPrefetchedPictures;
using host::picture::PrefetchPictures;
using host::picture::TakePrefetchedPicture;

// A picture of `width` x `height` whose points all have red `shade`.
void Write(const std::string& path, int width, int height, std::uint8_t shade) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 40);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = shade;
  std::ofstream(path, std::ios::binary) << host::picture::EncodeBmp24(width, height, rgb);
}

std::uint32_t FirstPoint(const host::picture::Picture& p) { return p.pixels.at(0); }

class PicturePrefetch : public ::testing::Test {
 protected:
  ~PicturePrefetch() override { DropPrefetchedPictures(); }
  testing_support::ScopedWorkDir dir{"picture-prefetch"};
};

TEST_F(PicturePrefetch, EachPictureIsTakenOnceAsTheDecoderGivesIt) {
  Write("a.bmp", 4, 2, 10);
  Write("b.bmp", 3, 3, 20);
  PrefetchPictures({"a.bmp", "b.bmp"}, 100);
  const auto a = TakePrefetchedPicture("a.bmp");
  ASSERT_TRUE(a);
  const auto fresh = DecodeBmp("a.bmp");
  EXPECT_EQ(a->width, fresh.width);
  EXPECT_EQ(a->height, fresh.height);
  EXPECT_EQ(a->pixels, fresh.pixels);
  // b was made before it changed on disk: what is taken is what was read.
  Write("b.bmp", 3, 3, 99);
  const auto b = TakePrefetchedPicture("b.bmp");
  ASSERT_TRUE(b);
  EXPECT_EQ(FirstPoint(*b), 0x282814u);
  EXPECT_FALSE(TakePrefetchedPicture("b.bmp")) << "taken once; the next call decodes anew";
  EXPECT_FALSE(TakePrefetchedPicture("c.bmp")) << "never asked for";
}

TEST_F(PicturePrefetch, ItStopsAtThePictureThatPassesTheBoundOrFails) {
  Write("a.bmp", 4, 4, 10);
  Write("b.bmp", 4, 4, 20);
  Write("c.bmp", 4, 4, 30);
  std::ofstream("bad.bmp") << "BM and then nothing a picture needs";
  const struct Case {
    std::vector<std::string> paths;
    std::uint64_t mostPixels;
    std::vector<bool> made;
  } cases[] = {
      {{"a.bmp", "b.bmp", "c.bmp"}, 48, {true, true, true}},
      {{"a.bmp", "b.bmp", "c.bmp"}, 47, {true, true, false}},
      {{"a.bmp", "b.bmp", "c.bmp"}, 15, {false, false, false}},
      {{"a.bmp", "missing.bmp", "c.bmp"}, 48, {true, false, false}},
      {{"a.bmp", "bad.bmp", "c.bmp"}, 48, {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paths[1] + " within " + std::to_string(c.mostPixels));
    PrefetchPictures(c.paths, c.mostPixels);
    for (std::size_t i = 0; i < c.paths.size(); ++i)
      EXPECT_EQ(TakePrefetchedPicture(c.paths[i]).has_value(), c.made[i]) << c.paths[i];
  }
}

TEST_F(PicturePrefetch, WhatNobodyTookIsDroppedOnRequestAndByTheNextPrefetch) {
  Write("a.bmp", 2, 2, 10);
  Write("b.bmp", 2, 2, 20);
  PrefetchPictures({"a.bmp"}, 100);
  DropPrefetchedPictures();
  EXPECT_FALSE(TakePrefetchedPicture("a.bmp"));
  PrefetchPictures({"a.bmp"}, 100);
  PrefetchPictures({"b.bmp"}, 100);
  EXPECT_FALSE(TakePrefetchedPicture("a.bmp"));
  EXPECT_TRUE(TakePrefetchedPicture("b.bmp"));
}

}  // namespace
