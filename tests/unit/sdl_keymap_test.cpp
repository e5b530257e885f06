// The SDL host's translation of keys and modifiers into the original
// platform's numbers.
#include "host/sdl/keymap.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

using host::sdl::ButtonStateFor;
using host::sdl::ShiftStateFor;
using host::sdl::VirtualKeyFor;

// Each row pairs a symbol with its usual key on a US layout, so symbol and place agree here. Left
// and right Shift both give 16, both Ctrls 17, and the keypad's Enter gives the same 13 as Return.
TEST(SdlKeymap, KeysReachTheGameAsVirtualKeyCodes) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scan;
    int vk;
  } cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},   {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 38},           {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},       {SDLK_a, SDL_SCANCODE_A, 65},
      {SDLK_b, SDL_SCANCODE_B, 66},             {SDLK_f, SDL_SCANCODE_F, 70},
      {SDLK_l, SDL_SCANCODE_L, 76},             {SDLK_z, SDL_SCANCODE_Z, 90},
      {SDLK_0, SDL_SCANCODE_0, 48},             {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_F1, SDL_SCANCODE_F1, 112},          {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},   {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},     {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_LALT, SDL_SCANCODE_LALT, 18},       {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13}, {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},          {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},   {SDLK_HOME, SDL_SCANCODE_HOME, 36},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34}, {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},      {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKeyFor(c.key, c.scan), c.vk) << SDL_GetKeyName(c.key);
}

TEST(SdlKeymap, LetterKeysOfOtherScriptsUseTheirPlaceOnTheKeyboard) {
  // A Cyrillic layout gives the A key the symbol U+0444; an AZERTY layout
  // gives the 2 key U+00E9.
  EXPECT_EQ(VirtualKeyFor(0x0444, SDL_SCANCODE_A), 65);
  // U+00E9 is a letter but has no code of its own, so the scancode decides: the 2 key gives the
  // character code of '2', 50.
  EXPECT_EQ(VirtualKeyFor(0x00E9, SDL_SCANCODE_2), 50);
  // SDL numbers the digit keys 1 to 9 and then 0, so 0 needs a case of its own: counting on from
  // '1' would give 49 + 9 = 58 instead of 48.
  EXPECT_EQ(VirtualKeyFor(0x00E0, SDL_SCANCODE_0), 48);
  // The layout's own letter wins over the key's place (AZERTY: A sits where
  // QWERTY has Q).
  EXPECT_EQ(VirtualKeyFor(SDLK_a, SDL_SCANCODE_Q), 65);
}

TEST(SdlKeymap, KeysWithoutACodeAreNotDelivered) {
  EXPECT_EQ(VirtualKeyFor(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY), 0);
  EXPECT_EQ(VirtualKeyFor(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
  // The euro sign has no code and this key has no letter or digit place, so neither the symbol nor
  // the scancode gives an answer.
  EXPECT_EQ(VirtualKeyFor(0x20AC, SDL_SCANCODE_INTERNATIONAL1), 0);
}

TEST(SdlKeymap, ModifierAndButtonMasks) {
  EXPECT_EQ(ShiftStateFor(KMOD_NONE), 0);
  EXPECT_EQ(ShiftStateFor(KMOD_RSHIFT), 1);
  EXPECT_EQ(ShiftStateFor(KMOD_LCTRL), 2);
  EXPECT_EQ(ShiftStateFor(KMOD_RALT), 4);
  // Shift, Ctrl and Alt add up to 1 + 2 + 4 = 7 whichever side they are on, and Num Lock adds
  // nothing.
  EXPECT_EQ(ShiftStateFor(KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_NUM), 7);
  EXPECT_EQ(ButtonStateFor(0), 0);
  EXPECT_EQ(ButtonStateFor(SDL_BUTTON_LMASK), 1);
  EXPECT_EQ(ButtonStateFor(SDL_BUTTON_RMASK), 2);
  // SDL's own masks have middle as 2 and right as 4, the reverse of the numbers wanted here.
  // Passed through unchanged, this pair would give 3; translated it is 4 + 1 = 5.
  EXPECT_EQ(ButtonStateFor(SDL_BUTTON_MMASK | SDL_BUTTON_LMASK), 5);
  // The extra button has no bit in the result, so its SDL mask must be dropped, not passed on.
  EXPECT_EQ(ButtonStateFor(SDL_BUTTON_X1MASK), 0);
}
