// Keys SDL reports for a closed window that the window system keeps while
// it has the keyboard (Wayland's: the compositor hands the keyboard on only
// once the next window is mapped). They are the user's, for the form that
// replaced the window, but for SDL's own repeats of it and SDL's letting go
// of keys still down. Where windows are not kept, keys of a closed window
// go nowhere and a key's repeats stay with the window it went down in. On
// the offscreen driver, with a keyboard the test scripts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl_window.h"
#include "host/sdl/sdl_host.h"
#include "sdl_events.h"
#include "support/no_events.h"

using namespace host;
using gl_testing::PushKey;
using gl_testing::PushWindowEvent;

namespace {

std::map<SDL_Keycode, bool> keyboard;
bool keeps = true;

class KeepingWindows : public sdl::WindowSystem {
 public:
  bool KeepsClosedWindows() const override { return keeps; }
  std::optional<bool> KeyHeld(SDL_Window*, SDL_Keycode key) override {
    const auto k = keyboard.find(key);
    if (k == keyboard.end()) return std::nullopt;
    return k->second;
  }
};

std::unique_ptr<sdl::WindowSystem> MakeKeepingWindows(const char*) {
  return std::make_unique<KeepingWindows>();
}

using testing_support::Calls;
using testing_support::KeyLog;

struct Key {
  Uint32 type;
  SDL_Keycode sym;
  SDL_Scancode scan;
  Uint8 repeat;
};
constexpr Key kF1Down{SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, 0};
constexpr Key kF1Repeat{SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, 1};
constexpr Key kF1Up{SDL_KEYUP, SDLK_F1, SDL_SCANCODE_F1, 0};
constexpr Key kUpUp{SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP, 0};

class SdlHostKeptWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard.clear();
    keeps = true;
    std::string why;
    ASSERT_TRUE(sdl.Start(&why)) << why;
  }
  void TearDown() override { keeps = true; }

  FormId ShownForm(KeyLog& log) {
    FormId f = 0;
    EXPECT_NE(gl_testing::OpenGlWindow(sdl, log, f), 0u);
    sdl.Show(f);
    return f;
  }
  Uint32 WindowId(FormId f) { return SDL_GetWindowID(sdl.NativeWindow(f)); }

  // F1 goes down in a first window, which it closes; a second is shown.
  // `keys` then come for the first (closed) window; the second's log.
  Calls AfterClose(const std::vector<Key>& keys) {
    KeyLog first, second;
    const FormId a = ShownForm(first);
    PushWindowEvent(WindowId(a), SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, WindowId(a), SDLK_F1, SDL_SCANCODE_F1);
    sdl.DoEvents();
    const Uint32 gone = WindowId(a);
    sdl.Close(a);
    const FormId b = ShownForm(second);
    for (const Key& k : keys) PushKey(k.type, gone, k.sym, k.scan, k.repeat);
    sdl.DoEvents();
    sdl.DoEvents();
    sdl.Close(b);
    return second.calls;
  }

  sdl::SdlHost sdl{MakeKeepingWindows};
};

}  // namespace

TEST_F(SdlHostKeptWindow, KeysOfAKeptWindowReachTheFormThatReplacedIt) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::map<SDL_Keycode, bool> down;  // the keyboard as the keys are read
    Calls wanted;
  };
  const Case cases[] = {
      {"F1 let go and pressed again before the next window has the keyboard",
       {kF1Up, kF1Down}, {{SDLK_F1, true}}, {"KeyDown 112"}},
      {"F1 pressed and let go for good", {kF1Down, kF1Up}, {{SDLK_F1, false}},
       {"KeyDown 112", "KeyUp 112"}},
      {"SDL's own repeat of the closed window's key", {kF1Repeat}, {{SDLK_F1, true}}, {}},
      {"SDL letting go of a key still down", {kUpUp}, {{SDLK_UP, true}}, {}},
      {"a key let go for real", {kUpUp}, {{SDLK_UP, false}}, {"KeyUp 38"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keyboard = c.down;
    EXPECT_EQ(AfterClose(c.keys), c.wanted);
  }
}

TEST_F(SdlHostKeptWindow, WhereWindowsAreNotKeptTheirKeysGoNowhere) {
  keeps = false;
  sdl::SdlHost plain{MakeKeepingWindows};
  std::string why;
  ASSERT_TRUE(plain.Start(&why)) << why;
  KeyLog first, second;
  FormId a = 0, b = 0;
  ASSERT_NE(gl_testing::OpenGlWindow(plain, first, a), 0u);
  plain.Show(a);
  const Uint32 gone = SDL_GetWindowID(plain.NativeWindow(a));
  plain.Close(a);
  ASSERT_NE(gl_testing::OpenGlWindow(plain, second, b), 0u);
  plain.Show(b);
  keyboard[SDLK_F1] = false;
  PushKey(SDL_KEYDOWN, gone, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYUP, gone, SDLK_F1, SDL_SCANCODE_F1);
  plain.DoEvents();
  EXPECT_TRUE(second.calls.empty()) << second.calls.size() << " calls";
  plain.Close(b);
}

// A repeat of a key that went down in another window: taken for the new
// window's own where no repeat strays (windows kept), dropped elsewhere.
TEST_F(SdlHostKeptWindow, ARepeatInTheNextWindowIsItsOwnOnlyWhereWindowsAreKept) {
  for (const bool keeping : {true, false}) {
    SCOPED_TRACE(keeping ? "windows kept" : "windows not kept");
    keeps = keeping;
    sdl::SdlHost host{MakeKeepingWindows};
    std::string why;
    ASSERT_TRUE(host.Start(&why)) << why;
    KeyLog first, second;
    FormId a = 0, b = 0;
    ASSERT_NE(gl_testing::OpenGlWindow(host, first, a), 0u);
    host.Show(a);
    PushKey(SDL_KEYDOWN, SDL_GetWindowID(host.NativeWindow(a)), SDLK_F1, SDL_SCANCODE_F1);
    host.DoEvents();
    host.Close(a);
    ASSERT_NE(gl_testing::OpenGlWindow(host, second, b), 0u);
    host.Show(b);
    PushKey(SDL_KEYDOWN, SDL_GetWindowID(host.NativeWindow(b)), SDLK_F1, SDL_SCANCODE_F1, 1);
    host.DoEvents();
    EXPECT_EQ(second.calls, keeping ? Calls{"KeyDown 112"} : Calls{});
    host.Close(b);
  }
}
