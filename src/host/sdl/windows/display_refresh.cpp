/*
 * Goes from the window to the monitor nearest it, then by that monitor's device name to its
 * current mode; a step that fails gives nullopt.
 */
#include "host/sdl/windows/display_refresh.h"

#include "host/sdl/windows/window_handle.h"

namespace host::sdl {

std::optional<int> WindowsRefreshRate(SDL_Window* window) {
  const HWND hwnd = WindowHandleOf(window);
  if (hwnd == nullptr) return std::nullopt;
  MONITORINFOEXW monitor{};
  // The size tells Windows this is the EX structure, the one with szDevice.
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor))
    return std::nullopt;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) ||
      mode.dmDisplayFrequency <= 1)
    return std::nullopt;
  return static_cast<int>(mode.dmDisplayFrequency);
}

}  // namespace host::sdl
