// The fullscreen toggle two hundred times in a row on the SDL host (Mesa's
// software GL, offscreen or on an X server), each step as the frame loop
// takes it: close the window, make a new one, flip the mode, open it and
// draw. Nothing of a closed window may stay behind: not its native window,
// not its GL context, not the textures and glyph lists that lived in that
// context, and not the memory they took.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/data_generator.h"
#include "app/Main.h"
#include "app/frmMain.h"
#include "base/values.h"
#include "dudes/mGameSetup.h"
#include "host/sdl/sdl_host.h"
#include "platform/render_window.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "render/mFont.h"
#include "support/needs.h"
#include "support/private_x_server.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kToggles = 200;
// Driver caches, the once-per-process glyph outlines and the allocator's
// own pools settle during the first few windows; growth is counted after.
constexpr int kWarmUpToggles = 10;
constexpr long kAllowedGrowthKb = 2048;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif
#else
constexpr bool kUnderAsan = false;
#endif

// All the toggles, unless QUORVALE_SOAK_TOGGLES asks for fewer. The
// sanitizer run does: each window costs many times more there, and what it
// checks (the per-toggle checks below and the leak check at exit) finds a
// window's leftovers at the first toggles as surely as at the last.
int Toggles() {
  const char* asked = std::getenv("QUORVALE_SOAK_TOGGLES");
  if (asked == nullptr) return kToggles;
  const int n = std::atoi(asked);
  return n > 0 && n < kToggles ? n : kToggles;
}

// Resident memory in kilobytes, once freed heap has gone back to the system.
long ResidentKb() {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

class ToggleSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    // glibc raises its mmap threshold to the size of each large block freed,
    // after which a freed fullscreen framebuffer (2.3 MB) may or may not stay
    // in the heap depending on thread timing: resident memory then swings
    // by that much between otherwise equal windows. A fixed threshold hands
    // such blocks back on free, so what is measured is what is kept.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::string pattern = (fs::temp_directory_path() / "quorvale-soak-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = fs::current_path();
    fs::create_directory(dir_ / "Data");
    Write("Data/world.txt", datagen::WorldText());
    Write("Data/ODD.BMP", datagen::OddBmp());
    Write("Data/LIGHTS.BMP", datagen::LightsBmp());
    fs::current_path(dir_);
    if (!x_.Display().empty()) {
      setenv("DISPLAY", x_.Display().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    std::string why;
    ASSERT_TRUE(sdl_.Start(&why)) << why;
    host::Install(&sdl_);
    OGLUtils::LoadWorld();
    OGLUtils::InitLightValues();
    mGameSetup::SetupGame();
  }
  void TearDown() override {
    if (OGLUtils::MainForm) sdl_.Close(OGLUtils::MainForm->Handle());
    OGLUtils::MainForm.reset();
    host::Install(nullptr);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  template <class Data>
  void Write(const std::string& rel, const Data& d) {
    std::ofstream out(dir_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  }

  // One opening as the frame loop makes it, then one frame drawn and shown.
  void OpenAndDraw() {
    host::Host& h = host::Current();
    const std::int16_t width = base::CInt(h.ScreenWidth() / h.TwipsPerPixelX());
    const std::int16_t height = base::CInt(h.ScreenHeight() / h.TwipsPerPixelY());
    ASSERT_TRUE(base::IsTrue(OGLUtils::OpenRenderWindow(*OGLUtils::MainForm, width, height, 32,
                                                        OGLUtils::FullScreen)));
    GLDraw::RenderFrame();
    h.SwapBuffers(OGLUtils::MainForm->hDC());
    h.DoEvents();
  }

  // What one open window holds.
  struct Window {
    std::uint32_t windowId = 0;
    host::HGLRC context = 0;
    std::array<std::uint32_t, 6> textures{};
    std::uint32_t listBase = 0;
  };

  Window Current() {
    Window w;
    SDL_Window* native = sdl_.NativeWindow(OGLUtils::MainForm->Handle());
    EXPECT_NE(native, nullptr);
    if (native != nullptr) w.windowId = SDL_GetWindowID(native);
    w.context = OGLUtils::RenderContext;
    w.textures = OGLUtils::TextureNames;
    w.listBase = mFont::FontListBase;
    return w;
  }

  // The F1 step of the loop: the old window goes, the new one opens in the
  // other mode.
  void Toggle() {
    sdl_.Close(OGLUtils::MainForm->Handle());
    OGLUtils::MainForm = std::make_unique<frmMain>();
    OGLUtils::FullScreen = base::Not(OGLUtils::FullScreen);
    OpenAndDraw();
  }

  // The windows are real X11 windows with GLX contexts, as the program has
  // them, where an X server can be started.
  testing_support::PrivateXServer x_;
  host::sdl::SdlHost sdl_;
  fs::path dir_, old_;
};

TEST_F(ToggleSoak, TwoHundredTogglesLeaveNoWindowContextOrMemoryBehind) {
  OGLUtils::FullScreen = base::False;
  OGLUtils::MainForm = std::make_unique<frmMain>();
  ASSERT_NO_FATAL_FAILURE(OpenAndDraw());
  const Window first = Current();
  ASSERT_NE(first.context, 0u);
  for (std::uint32_t name : first.textures) EXPECT_EQ(glIsTexture(name), GL_TRUE) << name;
  EXPECT_EQ(glIsList(first.listBase + 'Q'), GL_TRUE);

  std::vector<std::uint32_t> windowIds{first.windowId};
  long baselineKb = 0;
  bool sawFullscreen = false;
  const int toggles = Toggles();
  for (int i = 1; i <= toggles + kWarmUpToggles; ++i) {
    const Window before = Current();
    ASSERT_NO_FATAL_FAILURE(Toggle()) << "toggle " << i;
    const Window now = Current();
    windowIds.push_back(now.windowId);
    sawFullscreen = sawFullscreen || base::IsTrue(OGLUtils::FullScreen);

    // The closed window and its context are gone: the context handle is
    // refused, and no window with the old id exists.
    EXPECT_EQ(SDL_GetWindowFromID(before.windowId), nullptr) << "toggle " << i;
    EXPECT_EQ(sdl_.wglDeleteContext(before.context), 0) << "toggle " << i;
    EXPECT_NE(now.context, before.context);
    // Each context starts its own object namespace: the same names come
    // back, so nothing is piling up in a namespace shared across windows.
    EXPECT_EQ(now.textures, first.textures) << "toggle " << i;
    EXPECT_EQ(now.listBase, first.listBase) << "toggle " << i;
    for (std::uint32_t name : now.textures) EXPECT_EQ(glIsTexture(name), GL_TRUE);
    EXPECT_EQ(glIsList(now.listBase + 'Q'), GL_TRUE);
    if (::testing::Test::HasFailure()) return;

    if (i == kWarmUpToggles) baselineKb = ResidentKb();
  }
  const long grownKb = ResidentKb() - baselineKb;
  EXPECT_TRUE(sawFullscreen) << "every fullscreen opening fell back to windowed";

  // The last window closes like every other; afterwards no window of the
  // run is left and no context is current.
  sdl_.Close(OGLUtils::MainForm->Handle());
  EXPECT_EQ(OGLUtils::RenderContext, 0u);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  for (std::uint32_t id : windowIds) EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << id;

  RecordProperty("resident_growth_kb", std::to_string(grownKb));
  RecordProperty("toggles", std::to_string(toggles));
  // Resident memory is judged where it means something: not under the
  // sanitizer, whose quarantine holds freed memory on purpose (its leak
  // check at exit stands in), and not on SDL's offscreen driver, whose EGL
  // path keeps about 19 kB for every window that had a context, as bare
  // SDL calls show. On X11, where the program runs, nothing of that kind
  // accumulates.
  if (kUnderAsan) return;
  QUORVALE_NEEDS(std::string(SDL_GetCurrentVideoDriver()) == "x11",
                 "no X server could be started: resident memory (grown by "
                     << grownKb << " kB) is judged on X11 only");
  EXPECT_LT(grownKb, kAllowedGrowthKb) << "over " << toggles << " toggles";
}

}  // namespace
