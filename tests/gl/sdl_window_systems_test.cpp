// The window system each SDL video driver gets, judged by what it does: on
// X11 the server is asked which keys are down; on Wayland a window that
// has the keyboard is hidden and kept rather than destroyed, so that SDL
// hears the keyboard leave it; on any other driver neither. Before SDL
// has started a driver, the first display the environment names decides.
// On a private X server, where both can be seen: the Wayland window
// system's keeping rests on SDL's own calls alone.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/sdl/window_system.h"
#include "support/needs.h"
#include "support/private_x_server.h"
#include "support/scoped_env.h"

namespace {

using host::sdl::WindowSystemFor;
using testing_support::ScopedEnv;

struct Case {
  const char* label;
  const char* driver;  // as SDL names the one it started; null before it has
  std::optional<std::string> display, wayland;  // for a null driver only
  bool asksTheServerForKeys;
  bool keepsAWindowWithTheKeyboard;
};

const Case kCases[] = {
    {"x11", "x11", {}, {}, true, false},
    {"wayland", "wayland", {}, {}, false, true},
    {"another driver", "offscreen", {}, {}, false, false},
    {"unstarted, both named", nullptr, ":0", "wayland-1", true, false},
    {"unstarted, Wayland named", nullptr, std::nullopt, "wayland-1", false, true},
    {"unstarted, none named", nullptr, std::nullopt, std::nullopt, false, false},
};

// The environment a case's window system is chosen in: the displays it
// names where no driver is given.
struct CaseEnv {
  explicit CaseEnv(const Case& c) {
    if (c.driver != nullptr) return;
    display.emplace("DISPLAY", c.display);
    wayland.emplace("WAYLAND_DISPLAY", c.wayland);
  }
  std::optional<ScopedEnv> display, wayland;
};

class SdlWindowSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    QUORVALE_NEEDS(!x_.Display().empty(), "no X server could be started");
    setenv("DISPLAY", x_.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // A shown window once it has the keyboard.
  SDL_Window* FocusedWindow() {
    SDL_Window* w = SDL_CreateWindow("window systems", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    if (w == nullptr) return nullptr;
    SDL_SetWindowInputFocus(w);
    for (int i = 0; i < 500 && SDL_GetKeyboardFocus() != w; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    return SDL_GetKeyboardFocus() == w ? w : nullptr;
  }

  int Xdotool(const std::string& args) {
    return std::system(("DISPLAY=" + x_.Display() + " xdotool " + args).c_str());
  }

  testing_support::PrivateXServer x_;
};

TEST_F(SdlWindowSystems, OnlyX11sAsksTheServerWhichKeysAreDown) {
  QUORVALE_NEEDS(std::system("command -v xdotool >/dev/null 2>&1") == 0, "xdotool is missing");
  SDL_Window* window = FocusedWindow();
  ASSERT_NE(window, nullptr) << "no window took the keyboard";
  const auto x11 = WindowSystemFor("x11");
  for (const bool down : {true, false}) {
    ASSERT_EQ(Xdotool(down ? "keydown Up" : "keyup Up"), 0);
    // The server has it once xdotool is done; a few reads allow for a slow
    // round trip all the same.
    for (int i = 0; i < 100 && x11->KeyHeld(window, SDLK_UP) != down; ++i) SDL_Delay(10);
    for (const Case& c : kCases) {
      const CaseEnv env(c);
      const auto held = WindowSystemFor(c.driver)->KeyHeld(window, SDLK_UP);
      EXPECT_EQ(held, c.asksTheServerForKeys ? std::optional<bool>(down) : std::nullopt)
          << c.label << (down ? ", Up held" : ", Up let go");
    }
  }
  SDL_DestroyWindow(window);
}

TEST_F(SdlWindowSystems, OnlyWaylandsKeepsAWindowThatHasTheKeyboardUntilItSettles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const CaseEnv env(c);
    const auto system = WindowSystemFor(c.driver);
    SDL_Window* window = FocusedWindow();
    ASSERT_NE(window, nullptr) << "no window took the keyboard";
    const Uint32 id = SDL_GetWindowID(window);
    system->DestroyWindow(window);
    if (!c.keepsAWindowWithTheKeyboard) {
      EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "destroyed at once";
      continue;
    }
    ASSERT_EQ(SDL_GetWindowFromID(id), window) << "kept";
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u) << "hidden";
    system->Settle(true);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "destroyed once SDL's video is to end";
  }
}

}  // namespace
