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
  // The Escape button's answer, which is also that of a box nobody could
  // answer: one that could not be shown, or that a signal closed. For a
  // question that is No, so nothing is switched without being asked for.
  int unansweredId;
};

// Buttons, their keyboard defaults and the icon kind for a box style.
BoxLayout LayoutFor(int style);

// Writes the box to standard error as one line, then shows it over
// `parent` (may be null), its text bounded and wrapped to fit the screen,
// and returns the button pressed; `windows` watches it while it is up.
// Once a signal has asked the program to end the box is not shown, or is
// closed, and the answer is the unanswered one. So it is when no box can
// be shown at all, on any driver (an X server without the font SDL's box
// draws with, and no zenity to fall back to, say); standard error then
// also says why, in SDL's words, and what the box was taken to answer.
int ShowMessageBox(const std::string& text, const std::string& title, int style,
                   SDL_Window* parent, WindowSystem& windows);

// That line: "Quorvale: the message box "TITLE" could not be shown
// (REASON); it is answered No".
std::string UnshownLine(const std::string& title, const std::string& reason,
                        const BoxLayout& layout);

// The status the program ends with when a signal comes while a box of
// `style` is up. A box that reports a failure (OK alone, under the error or
// the warning icon) is always followed by the failure's status, which the
// signal keeps; any other box by the status of a run a signal ended.
inline constexpr int kFailureStatus = 1;
int EndedBySignalStatus(int style);

}  // namespace host::sdl
