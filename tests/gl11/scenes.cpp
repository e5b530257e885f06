/*
 * Plays the game's own setup and renderer through a scripted session and saves one PPM per step.
 * DrawScenes sets up world, light, projection, textures and title font in the current GL context,
 * then takes the steps in turn: key presses, walking, one rendered frame, one read-back. Toggles
 * and position carry over from step to step, so reordering or dropping one changes the later
 * pictures.
 */
#include "scenes.h"

#include <GL/gl.h>

#include <cstdio>
#include <stdexcept>

#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "host/font/outline_font.h"
#include "host/picture/bmp.h"
#include "input/mKeyboard.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "render/mFont.h"
#include "support/fake_host.h"
#include "world/textures.h"
#include "world/world.h"

namespace gl11_testing {
namespace {

// One pass sees the key down and one sees it up, so a second press of the same key starts from a
// released one.
void Press(int key) {
  mKeyboard::KeyState[key] = base::True;
  mKeyboard::ProcessKeys();
  mKeyboard::KeyState[key] = base::False;
  mKeyboard::ProcessKeys();
}

// Both keys are set afresh before each pass; with 0 passes they are merely released.
void Walk(int passes) {
  for (int i = 0; i < passes; ++i) {
    mKeyboard::KeyState[kUp] = mKeyboard::KeyState[kRight] = base::True;
    mKeyboard::ProcessKeys();
    mDudes::UpdateDudes();
  }
  mKeyboard::KeyState[kUp] = mKeyboard::KeyState[kRight] = base::False;
}

testing_support::FakeHost::Picture Shipped(const std::string& path) {
  const host::picture::Picture p = host::picture::DecodeBmp(path);
  return {p.width, p.height, p.pixels};
}

}  // namespace

void WritePpm(const std::string& path, const std::vector<std::uint8_t>& rgb) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
  // The rows arrive bottom first and PPM wants the top first, so they are written from 447 down to
  // 0, each 484 * 3 = 1452 bytes without padding.
  for (int y = kHeight - 1; y >= 0; --y)
    std::fwrite(rgb.data() + static_cast<std::size_t>(y) * kWidth * 3, 1, kWidth * 3, f);
  std::fclose(f);
}

void DrawScenes(const std::string& folder,
                const std::function<std::vector<std::uint8_t>()>& readBack) {
  testing_support::ScopedFakeHost host;
  for (const char* path : {OGLUtils::kWorldImagePath, OGLUtils::kTitleImagePath})
    host.fake.pictures[path] = Shipped(path);
  OGLUtils::LoadWorld();
  OGLUtils::InitLightValues();
  OGLUtils::SetProjection(kWidth, kHeight);
  if (!base::IsTrue(OGLUtils::SetupGLState())) throw std::runtime_error("no textures");
  // The title's lists as the game builds them, for every code at once.
  mFont::FontListBase = glGenLists(256);
  if (host::font::BuildOutlineFont(mFont::TitleFont(), 0, 255, mFont::FontListBase, 0, 0.2f,
                                   host::WGL_FONT_POLYGONS, mFont::GlyphMetrics.data()) != 1)
    throw std::runtime_error("no title font");
  mGameSetup::SetupGame();
  for (const Step& step : Steps()) {
    for (int key : step.presses) Press(key);
    Walk(step.walkPasses);
    GLDraw::RenderFrame();
    WritePpm(folder + "/" + step.name + ".ppm", readBack());
  }
}

}  // namespace gl11_testing
