// The SDL host before Start: its picture box decodes a BMP to the very
// pixels a started host gives, and nothing of it reaches for a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/data_generator.h"
#include "base/values.h"
#include "host/sdl/sdl_host.h"
#include "support/no_events.h"
#include "support/work_dir.h"

namespace {

using testing_support::NoEvents;

// Pixels run row by row from the top, x fastest, so pixel (x, y) sits at index y * width + x.
struct Decoded {
  float width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// Loads the picture into a form of its own and reads it back point by point, so started and
// unstarted hosts go through identical calls. The form is closed before the event sink it was
// given goes out of scope.
Decoded Decode(host::sdl::SdlHost& sdl, const std::string& path) {
  NoEvents events;
  const host::FormId form = sdl.CreateForm(&events);
  sdl.LoadPicture(form, path);
  Decoded d{sdl.PictureScaleWidth(form), sdl.PictureScaleHeight(form), {}};
  for (int y = 0; y < static_cast<int>(d.height); ++y)
    for (int x = 0; x < static_cast<int>(d.width); ++x)
      d.pixels.push_back(sdl.PicturePoint(form, static_cast<float>(x), static_cast<float>(y)));
  sdl.Close(form);
  return d;
}

TEST(SdlHostUnstarted, DecodesAPictureAsAStartedHostDoesWithoutStartingVideo) {
  testing_support::ScopedWorkDir work("unstarted");
  // 5 x 3, every pixel different, rows that need padding.
  std::vector<std::uint32_t> rgb;
  // Gives 0x102030 for the first pixel up to 0xF1E2D0 for the fifteenth. A row is 15 bytes, padded
  // to 16 in the file.
  for (std::uint32_t i = 0; i < 15; ++i) rgb.push_back(0x102030 * (i + 1) & 0xFFFFFF);
  const datagen::Bytes bmp = datagen::EncodeBmp24(5, 3, rgb);
  std::filesystem::create_directory("data");
  std::ofstream("data/odd.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));

  // Compared with afterwards instead of zero, since an earlier test in the same process may have
  // left video initialised.
  const Uint32 videoBefore = SDL_WasInit(SDL_INIT_VIDEO);
  Decoded unstarted;
  {
    host::sdl::SdlHost sdl;
    // The file on disk is data/odd.bmp, so the host must resolve both the backslash and the
    // different letter case.
    unstarted = Decode(sdl, "Data\\ODD.BMP");
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), videoBefore);
  EXPECT_EQ(unstarted.width, 5.0f);
  EXPECT_EQ(unstarted.height, 3.0f);

  host::sdl::SdlHost started;
  std::string why;
  ASSERT_TRUE(started.Start(&why)) << why;
  const Decoded reference = Decode(started, "Data\\ODD.BMP");
  EXPECT_EQ(unstarted.pixels, reference.pixels);
  // Fatal on a mismatch, so the index below cannot run past an empty vector.
  ASSERT_EQ(unstarted.pixels.size(), 15u);
  // 0x00BBGGRR: the top-left pixel as written, red 0x10, green 0x20, blue 0x30.
  EXPECT_EQ(unstarted.pixels[0], 0x00302010u);
}

TEST(SdlHostUnstarted, ABadPictureIsAnInvalidPictureErrorNamingTheFile) {
  testing_support::ScopedWorkDir work("unstarted");
  std::filesystem::create_directory("data");
  // Has the BMP signature but ends after 19 bytes, inside the headers.
  std::ofstream("data/ODD.BMP", std::ios::binary) << "BM but nothing else";
  host::sdl::SdlHost sdl;
  NoEvents events;
  const host::FormId form = sdl.CreateForm(&events);
  try {
    sdl.LoadPicture(form, "Data\\ODD.BMP");
    ADD_FAILURE() << "no error";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::InvalidPicture);
    EXPECT_NE(e.File().find("ODD.BMP"), std::string::npos) << e.File();
  }
}

}  // namespace
