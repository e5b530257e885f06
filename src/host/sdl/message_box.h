// Modal message boxes in the original platform's terms, shown by SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/common/box_text.h"
#include "host/sdl/window_system.h"

struct SDL_Window;

namespace host::sdl {

struct BoxButton {
  int id;              // IDOK, IDYES or IDNO
  const char* text;
  std::uint32_t flags;  // SDL_MESSAGEBOX_BUTTON_*KEY_DEFAULT
};

struct BoxLayout {
  std::uint32_t flags;  // SDL_MESSAGEBOX_ERROR, _WARNING or _INFORMATION
  std::vector<BoxButton> buttons;
  int defaultId;  // what Return answers, and the answer when no box can show
};

// Buttons, their keyboard defaults and the icon kind for a box style.
BoxLayout LayoutFor(int style);

// Writes the box to standard error as one line, then shows it over
// `parent` (may be null), its text bounded and wrapped to fit the screen,
// and returns the button pressed; `windows` watches it while it is up. With no display to show it on, or once a
// signal has asked the program to end, the default button is the answer.
int ShowMessageBox(const std::string& text, const std::string& title, int style,
                   SDL_Window* parent, WindowSystem& windows);

}  // namespace host::sdl
