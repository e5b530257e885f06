// Keys held while one window replaces another (F1): SDL lets go of them as
// the old window loses the keyboard and hears no release of them after, so
// the host asks the window system which are still down. On the offscreen
// driver, with a keyboard the test scripts.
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

// What the scripted keyboard says is down; a key it does not list cannot
// be told, as on a driver that has no way to ask.
std::map<SDL_Keycode, bool> keyboard;

class ScriptedKeyboard : public sdl::WindowSystem {
 public:
  std::optional<bool> KeyHeld(SDL_Window*, SDL_Keycode key) override {
    const auto k = keyboard.find(key);
    if (k == keyboard.end()) return std::nullopt;
    return k->second;
  }
};

std::unique_ptr<sdl::WindowSystem> MakeScriptedKeyboard(const char*) {
  return std::make_unique<ScriptedKeyboard>();
}

using testing_support::Calls;
using testing_support::KeyLog;

class SdlHostHeldKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard.clear();
    std::string why;
    ASSERT_TRUE(sdl.Start(&why)) << why;
  }

  FormId ShownForm(KeyLog& log) {
    FormId f = 0;
    EXPECT_NE(gl_testing::OpenGlWindow(sdl, log, f), 0u);
    sdl.Show(f);
    return f;
  }
  Uint32 WindowId(FormId f) { return SDL_GetWindowID(sdl.NativeWindow(f)); }

  // Up goes down in a first window; F1 closes it, SDL lets go of Up there
  // (no form hears that), and a second window takes the keyboard with
  // `upAtFocus` the keyboard's word on Up. The second window's log.
  FormId ReplacedWhileUpIsHeld(KeyLog& second, std::optional<bool> upAtFocus) {
    KeyLog first;
    const FormId a = ShownForm(first);
    PushWindowEvent(WindowId(a), SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, WindowId(a), SDLK_UP, SDL_SCANCODE_UP);
    sdl.DoEvents();
    EXPECT_EQ(first.calls, Calls{"KeyDown 38"});
    const Uint32 gone = WindowId(a);
    sdl.Close(a);
    PushKey(SDL_KEYUP, gone, SDLK_UP, SDL_SCANCODE_UP);
    PushWindowEvent(gone, SDL_WINDOWEVENT_FOCUS_LOST);
    sdl.DoEvents();
    EXPECT_EQ(first.calls, Calls{"KeyDown 38"}) << "the closed window hears nothing more";

    const FormId b = ShownForm(second);
    if (upAtFocus) keyboard[SDLK_UP] = *upAtFocus;
    PushWindowEvent(WindowId(b), SDL_WINDOWEVENT_FOCUS_GAINED);
    sdl.DoEvents();
    return b;
  }

  sdl::SdlHost sdl{MakeScriptedKeyboard};
};

}  // namespace

TEST_F(SdlHostHeldKeys, AKeyHeldIntoTheNewWindowIsReleasedThereWhenLetGo) {
  KeyLog second;
  const FormId b = ReplacedWhileUpIsHeld(second, true);
  sdl.DoEvents();
  EXPECT_TRUE(second.calls.empty()) << "still held: still down for the game";
  keyboard[SDLK_UP] = false;
  sdl.DoEvents();
  sdl.DoEvents();
  EXPECT_EQ(second.calls, Calls{"KeyUp 38"}) << "let go: one release, in the new window";
  sdl.Close(b);
}

// A key let go while no window had the keyboard stays down until pressed
// and released again; so does one the window system cannot tell of.
TEST_F(SdlHostHeldKeys, AKeyLetGoBetweenWindowsOrUnknownStaysDown) {
  for (const std::optional<bool> upAtFocus : {std::optional<bool>(false), std::optional<bool>()}) {
    SCOPED_TRACE(upAtFocus ? "let go between the windows" : "not known");
    KeyLog second;
    const FormId b = ReplacedWhileUpIsHeld(second, upAtFocus);
    keyboard[SDLK_UP] = false;
    sdl.DoEvents();
    EXPECT_TRUE(second.calls.empty()) << second.calls.size() << " calls";
    PushKey(SDL_KEYDOWN, WindowId(b), SDLK_UP, SDL_SCANCODE_UP);
    PushKey(SDL_KEYUP, WindowId(b), SDLK_UP, SDL_SCANCODE_UP);
    sdl.DoEvents();
    EXPECT_EQ(second.calls, (Calls{"KeyDown 38", "KeyUp 38"}));
    sdl.Close(b);
    keyboard.clear();
  }
}

// Pressed again in the new window, the key is SDL's to report once more:
// its release comes once, from SDL, and the keyboard is not asked after.
TEST_F(SdlHostHeldKeys, AKeyPressedAgainInTheNewWindowIsReleasedOnce) {
  KeyLog second;
  const FormId b = ReplacedWhileUpIsHeld(second, true);
  PushKey(SDL_KEYDOWN, WindowId(b), SDLK_UP, SDL_SCANCODE_UP);
  sdl.DoEvents();
  PushKey(SDL_KEYUP, WindowId(b), SDLK_UP, SDL_SCANCODE_UP);
  keyboard[SDLK_UP] = false;
  sdl.DoEvents();
  sdl.DoEvents();
  EXPECT_EQ(second.calls, (Calls{"KeyDown 38", "KeyUp 38"}));
  sdl.Close(b);
}
