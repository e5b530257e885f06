/*
 * Translates SDL's key codes, modifier masks and button masks into the numbers the game's events
 * use. VirtualKeyFor tries the layout's symbol first, as letter, digit, function key and then
 * table entry, and only after that the key's position. No state is kept between calls.
 */
#include "host/sdl/keymap.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace host::sdl {
namespace {

struct KeyPair {
  SDL_Keycode key;
  int vk;
};

// Keys whose symbol does not depend on the layout.
constexpr KeyPair kFixedKeys[] = {
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},          {SDLK_CLEAR, 12},
    {SDLK_RETURN, 13},      {SDLK_RETURN2, 13},     {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},       {SDLK_LALT, 18},        {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},       {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},         {SDLK_HOME, 36},        {SDLK_LEFT, 37},
    {SDLK_UP, 38},          {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},
    {SDLK_SELECT, 41},      {SDLK_EXECUTE, 43},     {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},      {SDLK_DELETE, 46},      {SDLK_HELP, 47},
    {SDLK_LGUI, 91},        {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},
    {SDLK_SLEEP, 95},       {SDLK_KP_0, 96},        {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},        {SDLK_KP_3, 99},        {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},       {SDLK_KP_6, 102},       {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},       {SDLK_KP_9, 105},       {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},    {SDLK_SEPARATOR, 108},  {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},  {SDLK_KP_DECIMAL, 110}, {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},  {SDLK_EQUALS, 187},     {SDLK_PLUS, 187},
    {SDLK_COMMA, 188},      {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},  {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// SDL's codes for F13 to F24 do not follow on from F12, so each run has its own base: F5 gives
// 116, F13 gives 124.
int FunctionKey(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
  return 0;
}

}  // namespace

// The symbol wins over the position: on a French layout the key in the place of Q carries A and
// gives 65. The ampersand key in the place of 1 has no table entry, so its position gives 49.
int VirtualKeyFor(std::int32_t keycode, int scancode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
  if (int f = FunctionKey(keycode); f != 0) return f;
  for (const auto& k : kFixedKeys)
    if (k.key == keycode) return k.vk;
  // A layout whose letter keys carry other scripts still has keys in the
  // places of A-Z and 0-9.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own test.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

// Each KMOD mask covers the left and the right key, so either sets the bit; Ctrl with Alt gives 6.
std::int16_t ShiftStateFor(std::uint16_t modifiers) {
  std::int16_t s = 0;
  if (modifiers & KMOD_SHIFT) s |= 1;
  if (modifiers & KMOD_CTRL) s |= 2;
  if (modifiers & KMOD_ALT) s |= 4;
  return s;
}

// SDL's masks are 1 left, 2 middle and 4 right, so they cannot be passed through: left with right,
// 5 in SDL, becomes 3.
std::int16_t ButtonStateFor(std::uint32_t buttons) {
  std::int16_t b = 0;
  if (buttons & SDL_BUTTON_LMASK) b |= 1;
  if (buttons & SDL_BUTTON_RMASK) b |= 2;
  if (buttons & SDL_BUTTON_MMASK) b |= 4;
  return b;
}

}  // namespace host::sdl
