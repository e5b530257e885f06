#include "host/sdl/windows/frame_bounds.h"

#include <dwmapi.h>

#include "host/sdl/windows/window_handle.h"

namespace host::sdl {

std::optional<FrameExtents> WindowsFrameExtentsOf(SDL_Window* window) {
  const HWND hwnd = WindowHandleOf(window);
  if (hwnd == nullptr) return std::nullopt;
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return std::nullopt;
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT outer{};
  // Without composition (or under wine) the window's rectangle is all there is.
  if (DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer) != S_OK &&
      !GetWindowRect(hwnd, &outer))
    return std::nullopt;
  FrameExtents f;
  f.left = origin.x - outer.left;
  f.top = origin.y - outer.top;
  f.right = outer.right - (origin.x + client.right);
  f.bottom = outer.bottom - (origin.y + client.bottom);
  // A window drawn over the whole screen has no frame, whatever rounding says.
  if (f.left < 0 || f.top < 0 || f.right < 0 || f.bottom < 0) f = {};
  return f;
}

}  // namespace host::sdl
