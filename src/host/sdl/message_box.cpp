#include "host/sdl/message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "host/host.h"
#include "host/posix/end_signals.h"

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
    layout.defaultId = IDYES;
  } else {
    layout.buttons = {{IDOK, "OK",
                       SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                           SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
    layout.defaultId = IDOK;
  }
  return layout;
}

int ShowMessageBox(const std::string& text, const std::string& title, int style,
                   SDL_Window* parent, WindowSystem& windows) {
  const BoxLayout layout = LayoutFor(style);
  // Said on the terminal first, so that it is there even if the box
  // cannot show or the program is ended while it is up.
  std::fprintf(stderr, "%s\n", OneLine(title, text).c_str());
  std::fflush(stderr);
  if (EndRequested() != 0) return layout.defaultId;
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &screen) != 0) screen.w = 0;
  const std::string body = Wrapped(BoxText(text), BoxColumns(screen.w));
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
    const auto watch = windows.WatchBox(title);
    shown = SDL_ShowMessageBox(&data, &pressed);
  }
  if (shown != 0) return layout.defaultId;
  // Closing the box by its frame picks no button; that is the Escape answer.
  if (pressed < 0) {
    for (const auto& b : layout.buttons)
      if (b.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) return b.id;
  }
  return pressed;
}

}  // namespace host::sdl
