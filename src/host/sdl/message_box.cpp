#include "host/sdl/message_box.h"

#include <SDL2/SDL.h>

#include "base/values.h"
#include "host/host.h"
#include "host/posix/end_signals.h"
#include "host/posix/terminal_echo.h"

namespace host::sdl {

BoxLayout LayoutFor(int style) {
  BoxLayout layout{};
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: layout.flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONEXCLAMATION: layout.flags = SDL_MESSAGEBOX_WARNING; break;
    case MB_ICONINFORMATION:
    case MB_ICONQUESTION: layout.flags = SDL_MESSAGEBOX_INFORMATION; break;
    default: layout.flags = 0; break;
  }
  if ((style & MB_BUTTONMASK) == MB_YESNO) {
    layout.buttons = {{IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT},
                      {IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
    layout.unansweredId = IDNO;
  } else {
    layout.buttons = {{IDOK, "OK",
                       SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                           SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
    layout.unansweredId = IDOK;
  }
  return layout;
}

int ShowMessageBox(const std::string& text, const std::string& title, int style,
                   SDL_Window* parent, WindowSystem& windows) {
  const BoxLayout layout = LayoutFor(style);
  // Said on the terminal first, so that it is there even if the box
  // cannot show or the program is ended while it is up; as far as the
  // terminal, or whatever stands in its place, takes it.
  EchoToStandardError(common::OneLine(title, text));
  if (EndRequested() != 0) return layout.unansweredId;
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &screen) != 0) screen.w = 0;
  const std::string body = common::Wrapped(common::BoxText(text), common::BoxColumns(screen.w));
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (const auto& b : layout.buttons) buttons.push_back({b.flags, b.id, b.text});
  SDL_MessageBoxData data{};
  // Tied to the game's window, a window manager keeps the box above it,
  // fullscreen or not.
  data.window = parent;
  // Yes reads before No, as on the original platform.
  data.flags = layout.flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.title = title.c_str();
  data.message = body.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = 0;
  int shown = -1;
  {
    const BoxChildren children(EndedBySignalStatus(style));
    shown = windows.ShowBox(data, &pressed);
  }
  if (EndRequested() != 0) return layout.unansweredId;
  if (shown != 0) {
    EchoToStandardError(UnshownLine(title, SDL_GetError(), layout));
    return layout.unansweredId;
  }
  // Closing the box by its frame picks no button; that is the Escape answer.
  if (pressed < 0) return layout.unansweredId;
  return pressed;
}

std::string UnshownLine(const std::string& title, const std::string& reason,
                        const BoxLayout& layout) {
  const char* answer = "";
  for (const auto& b : layout.buttons)
    if (b.id == layout.unansweredId) answer = b.text;
  return std::string(ProductName()) + ": the message box \"" + base::Shortened(title, 60) +
         "\" could not be shown (" +
         (reason.empty() ? std::string("SDL gives no reason") : base::Shortened(reason, 200)) +
         "); it is answered " + answer;
}

int EndedBySignalStatus(int style) {
  const int icon = style & MB_ICONMASK;
  const bool failure = (style & MB_BUTTONMASK) == MB_OK &&
                       (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION);
  return failure ? kFailureStatus : kEndedBySignalStatus;
}

}  // namespace host::sdl
