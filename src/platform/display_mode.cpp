#include "platform/display_mode.h"

#include <cstdlib>

#include "base/values.h"

namespace OGLUtils {

std::int32_t SavedDisplayWidth = 0;
std::int32_t SavedDisplayHeight = 0;
std::int32_t SavedDisplayBits = 0;
std::int32_t SavedDisplayFrequency = 0;

namespace {

constexpr std::uint32_t kSizeAndDepthFields =
    host::DM_BITSPERPEL | host::DM_PELSWIDTH | host::DM_PELSHEIGHT;
constexpr std::uint32_t kAllFields = kSizeAndDepthFields | host::DM_DISPLAYFREQUENCY;

// The record carries the depth in 32 bits, but only its low 16 bits take
// part in comparisons and assignments.
std::int16_t LowBits(std::uint32_t depth) {
  return static_cast<std::int16_t>(depth & 0xFFFFu);
}

void SetLowBits(host::DevMode& mode, std::int16_t bits) {
  mode.dmBitsPerPel = (mode.dmBitsPerPel & 0xFFFF0000u) | static_cast<std::uint16_t>(bits);
}

bool Matches(const host::DevMode& mode, std::int16_t width, std::int16_t height,
             std::int16_t bits, std::int32_t frequency) {
  return static_cast<long long>(mode.dmPelsWidth) == width &&
         static_cast<long long>(mode.dmPelsHeight) == height && LowBits(mode.dmBitsPerPel) == bits &&
         (frequency == -1 || static_cast<std::int32_t>(mode.dmDisplayFrequency) == frequency);
}

}  // namespace

void SaveDisplayMode() {
  host::Host& h = host::Current();
  host::HDC info = h.CreateICA("DISPLAY", "", "");
  SavedDisplayWidth = h.GetDeviceCaps(info, host::HORZRES);
  SavedDisplayHeight = h.GetDeviceCaps(info, host::VERTRES);
  SavedDisplayBits = h.GetDeviceCaps(info, host::BITSPIXEL);
  SavedDisplayFrequency = h.GetDeviceCaps(info, host::VREFRESH);
  h.DeleteDC(info);
}

host::DevMode FindDisplayMode(std::int16_t width, std::int16_t height, std::int16_t bits,
                              std::int32_t frequency) {
  host::Host& h = host::Current();
  host::DevMode mode{};
  std::uint32_t index = 0;
  for (;;) {
    const bool ok = (h.EnumDisplaySettingsA(index, mode) & 0xFFFF) != 0;
    // The record left by the call that reports the end is tested as well.
    if (Matches(mode, width, height, bits, frequency)) break;
    ++index;
    if (!ok) break;
  }
  return mode;
}

void EnterFullscreenMode(std::int16_t width, std::int16_t height, std::int16_t bits,
                         base::Bool16& fullScreen, std::int32_t& frequency) {
  host::Host& h = host::Current();
  SaveDisplayMode();
  host::DevMode mode = FindDisplayMode(width, height, bits, frequency);
  // The wanted values go in even when no listed mode matched: the switch
  // then tells whether the display can take them.
  mode.dmPelsWidth = static_cast<std::uint32_t>(static_cast<std::int32_t>(width));
  mode.dmPelsHeight = static_cast<std::uint32_t>(static_cast<std::int32_t>(height));
  SetLowBits(mode, bits);
  mode.dmFields = kSizeAndDepthFields;
  if (frequency != -1) {
    mode.dmDisplayFrequency = static_cast<std::uint32_t>(frequency);
    mode.dmFields = kAllFields;
  }
  if (h.ChangeDisplaySettingsA(mode, host::CDS_FULLSCREEN) == host::DISP_CHANGE_SUCCESSFUL) return;

  const int answer = h.MessageBox(
      "The Requested Mode Is Not Supported By\rYour Video Card. Use Windowed Mode Instead?",
      "Quorvale GL", host::MB_YESNO | host::MB_ICONEXCLAMATION);
  if (answer == host::IDYES) {
    fullScreen = base::False;
    return;
  }
  h.MessageBox("Program Will Now Close.", "ERROR", host::MB_OK | host::MB_ICONSTOP);
  // Refusing both fullscreen and a window leaves nothing to run: a failure.
  h.End(1);
  std::abort();  // End does not return; never run on past it
}

void RestoreDisplayMode() {
  host::Host& h = host::Current();
  const std::int16_t width = base::Int16(SavedDisplayWidth);
  const std::int16_t height = base::Int16(SavedDisplayHeight);
  const std::int16_t bits = base::Int16(SavedDisplayBits);
  std::int32_t frequency = SavedDisplayFrequency;
  host::DevMode mode = FindDisplayMode(width, height, bits, frequency);
  if (frequency != -1 && !Matches(mode, width, height, bits, frequency)) {
    // Many displays answer 0 or 1 for their default rate, which no listed
    // mode reports. Handing back whatever record the search ended on would
    // switch to an unrelated mode, so take the recorded size and depth at
    // any rate instead.
    frequency = -1;
    mode = FindDisplayMode(width, height, bits, frequency);
    if (!Matches(mode, width, height, bits, frequency)) {
      // Not listed at all: ask for the recorded mode itself and let the
      // switch say whether the display still takes it.
      mode.dmPelsWidth = static_cast<std::uint32_t>(SavedDisplayWidth);
      mode.dmPelsHeight = static_cast<std::uint32_t>(SavedDisplayHeight);
      SetLowBits(mode, bits);
    }
  }
  mode.dmFields = frequency != -1 ? kAllFields : kSizeAndDepthFields;
  if (h.ChangeDisplaySettingsA(mode, host::CDS_FULLSCREEN) != host::DISP_CHANGE_SUCCESSFUL)
    h.MessageBox("The Requested Mode Is Not Supported By Your Video Card", "Quorvale GL",
                 host::MB_OK);
}

void RestoreCursorCount() {
  host::Host& h = host::Current();
  while (h.ShowCursor(false) >= 0) {
  }
  while (h.ShowCursor(true) <= 0) {
  }
}

}  // namespace OGLUtils
