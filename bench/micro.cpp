// Micro-benchmarks of the procedures that run per pass, per mouse move,
// per world line and per texture pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dudes/cDude.h"
#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "host/sdl/sdl_host.h"
#include "input/mCursor.h"
#include "support/fake_host.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

// One pass of the walker update with the player thrusting and turning.
void BM_UpdateDudes(benchmark::State& state) {
  // Setup stays outside the timed loop, so the game state carries over: each pass starts from
  // where the last one left it, not from a fresh game.
  mGameSetup::SetupGame();
  mCursor::MouseOffsetX = 37;
  mCursor::MouseOffsetY = -12;
  for (auto _ : state) {
    // Set again before each pass, so the thrust is on even if the update clears the flag.
    mGameSetup::Dudes[0].MovingForward = base::True;
    mDudes::UpdateDudes();
    benchmark::DoNotOptimize(mGameSetup::Dudes[0].X);
  }
}
BENCHMARK(BM_UpdateDudes);

// Steps through five facing and pitch pairs with i % 5, so the sixth pass is back at 123.456 and
// 0. The mix of whole, fractional, zero and negative values keeps the timing from resting on one
// text.
void BM_CaptionText(benchmark::State& state) {
  const float facings[] = {123.456f, 0.0f, 359.996f, 90.0f, 17.125f};
  const float pitches[] = {0.0f, -12.5f, 0.125f, 18.0f, -5.5f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mCursor::CaptionText(facings[i % 5], pitches[i % 5]));
    ++i;
  }
}
BENCHMARK(BM_CaptionText);

// A vertex line as world files write them, with ragged spacing.
void BM_SplitTokens(benchmark::State& state) {
  const std::string line = "  -1.234567 0.345678   -5.678901 0.123456  0.987654 ";
  for (auto _ : state) benchmark::DoNotOptimize(OGLUtils::SplitTokens(line, ' '));
}
BENCHMARK(BM_SplitTokens);

constexpr int kSide = 256;

// Packs red into the low byte, green above it and blue above that, each wrapped to 0..255. At x =
// 40, y = 100 the parts are 280 & 255 = 24, 300 & 255 = 44 and 40 ^ 100 = 76, giving 0x4C2C18.
std::uint32_t PatternColour(int x, int y) {
  return static_cast<std::uint32_t>((x * 7) & 255) | static_cast<std::uint32_t>((y * 3) & 255) << 8 |
         static_cast<std::uint32_t>((x ^ y) & 255) << 16;
}

// Through the host double: the procedure's own loop and index arithmetic.
void BM_PictureToPixels_HostDouble(benchmark::State& state) {
  testing_support::FakeHost fake;
  host::Install(&fake);
  testing_support::FakeHost::Picture p;
  p.width = p.height = kSide;
  // Rows run outermost, so pixel (x, y) lands at index y * 256 + x.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) p.pixels.push_back(PatternColour(x, y));
  fake.pictures["Data\\ODD.BMP"] = p;
  const host::FormId box = fake.CreateForm(nullptr);
  fake.LoadPicture(box, "Data\\ODD.BMP");
  OGLUtils::PixelArray pixels;
  std::int32_t height = 0, width = 0;
  for (auto _ : state) {
    OGLUtils::PictureToPixels(box, pixels, height, width);
    benchmark::DoNotOptimize(pixels.data());
  }
  host::Install(nullptr);
}
BENCHMARK(BM_PictureToPixels_HostDouble)->Unit(benchmark::kMicrosecond);

// A 24-bit bottom-up BMP of the pattern, as the picture box decodes it.
void WriteBmp(const std::string& path) {
  // BMP rows are padded to a multiple of four bytes. 256 * 3 = 768 already is one, so no padding
  // is written; a side of 255 would give 765 and need it.
  const int row = kSide * 3, size = 54 + row * kSide;
  unsigned char h[54] = {'B', 'M'};
  auto put32 = [&](int at, int v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, kSide);
  // A positive height marks the rows as stored bottom-up, which the write loop below must match.
  put32(22, kSide);
  h[26] = 1;
  h[28] = 24;
  put32(34, row * kSide);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(h, 1, sizeof h, f);
  for (int y = kSide - 1; y >= 0; --y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t c = PatternColour(x, y);
      const unsigned char bgr[3] = {static_cast<unsigned char>(c >> 16),
                                    static_cast<unsigned char>(c >> 8),
                                    static_cast<unsigned char>(c)};
      std::fwrite(bgr, 1, 3, f);
    }
  std::fclose(f);
}

// Through the SDL host's picture box, as a window opening does it.
void BM_PictureToPixels_SdlHost(benchmark::State& state) {
  host::sdl::SdlHost sdl;
  std::string why;
  if (!sdl.Start(&why)) {
    // SkipWithError just records the error; the return is what keeps the rest from running without
    // a display.
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  host::Install(&sdl);
  const auto path = (std::filesystem::temp_directory_path() / "quorvale-microbench.bmp").string();
  WriteBmp(path);
  const host::FormId box = sdl.CreateForm(nullptr);
  sdl.LoadPicture(box, path);
  OGLUtils::PixelArray pixels;
  std::int32_t height = 0, width = 0;
  for (auto _ : state) {
    OGLUtils::PictureToPixels(box, pixels, height, width);
    benchmark::DoNotOptimize(pixels.data());
  }
  // The sizes are filled in by the timed call, so they are checked after the loop; a picture of
  // another size would make the timing meaningless.
  if (width != kSide || height != kSide) state.SkipWithError("the picture did not decode");
  std::remove(path.c_str());
  host::Install(nullptr);
}
BENCHMARK(BM_PictureToPixels_SdlHost)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
