// Modal message boxes in the original platform's terms, shown by SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The original texts break lines with a lone carriage return; SDL breaks
// them at line feeds.
std::string BoxText(const std::string& text);

// Shows the box over `parent` (may be null) and returns the button pressed.
// With no display to show it on, the text goes to standard error and the
// default button is the answer.
int ShowMessageBox(const std::string& text, const std::string& title, int style,
                   SDL_Window* parent);

}  // namespace host::sdl
