// Display modes, information contexts and the cursor counter of the SDL
// host.
#include <SDL2/SDL.h>

#include <cctype>
#include <vector>

#include "host/common/mode_matching.h"
#include "host/sdl/display_modes.h"
#include "host/sdl/sdl_host.h"

namespace host::sdl {
namespace {

// Answers display mode queries and switches with SDL's modes turned into DevMode records, and
// keeps the display contexts and the cursor count. The shared state is modeIndex_, an index into
// ListedModes() that is negative for the desktop mode. ChangeDisplaySettingsA and RestoreDesktop
// write it, then reapply fullscreen to the shown maximized forms and call ModesChanged;
// CurrentMode reads it for the queries and for GetDeviceCaps.
constexpr std::uint32_t kEnumCurrentSettings = 0xFFFFFFFFu;
constexpr std::uint32_t kEnumRegistrySettings = 0xFFFFFFFEu;
constexpr std::uint32_t kCdsTest = 0x02;

DevMode FromSdl(const SDL_DisplayMode& m) {
  DevMode d;
  d.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  d.dmBitsPerPel =
      common::ReportedBitsPerPixel(SDL_BYTESPERPIXEL(m.format), SDL_BITSPERPIXEL(m.format));
  // A negative size becomes 0 here, because the cast alone would turn -1 into 4294967295.
  d.dmPelsWidth = m.w < 0 ? 0 : static_cast<std::uint32_t>(m.w);
  d.dmPelsHeight = m.h < 0 ? 0 : static_cast<std::uint32_t>(m.h);
  d.dmDisplayFrequency = m.refresh_rate < 0 ? 0 : static_cast<std::uint32_t>(m.refresh_rate);
  return d;
}

bool SameMode(const SDL_DisplayMode& a, const SDL_DisplayMode& b) {
  return a.format == b.format && a.w == b.w && a.h == b.h && a.refresh_rate == b.refresh_rate;
}

bool IsDisplayName(const std::string& s) {
  static const char kDisplay[] = "DISPLAY";
  // sizeof counts the closing NUL, so 8 - 1 leaves the 7 letters to compare.
  if (s.size() != sizeof kDisplay - 1) return false;
  // The cast to unsigned char matters: toupper is undefined for a negative char. Case is ignored,
  // so "Display" matches too.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != kDisplay[i]) return false;
  return true;
}

}  // namespace

DevMode SdlHost::DesktopMode() const {
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return DevMode{};
  // A scaled output's desktop in its own pixels, as its largest mode.
  m.w = InPixels(m.w);
  m.h = InPixels(m.h);
  return FromSdl(m);
}

DevMode SdlHost::CurrentMode() const {
  const auto modes = ListedModes();
  // The list is fetched afresh on each call, so an index past its end falls back to the desktop
  // mode.
  if (modeIndex_ >= 0 && modeIndex_ < static_cast<int>(modes.size()))
    return FromSdl(modes[modeIndex_]);
  return DesktopMode();
}

int SdlHost::EnumDisplaySettingsA(std::uint32_t modeNum, DevMode& mode) {
  if (modeNum == kEnumCurrentSettings) {
    mode = CurrentMode();
    return 1;
  }
  if (modeNum == kEnumRegistrySettings) {
    mode = DesktopMode();
    return 1;
  }
  // At the end of the list the record keeps what the last call put there.
  const auto modes = ListedModes();
  // The two special numbers must be handled before this test, which would reject them as past the
  // end.
  if (modeNum >= modes.size()) return 0;
  mode = FromSdl(modes[modeNum]);
  return 1;
}

// A switch only chooses the mode a fullscreen window uses: SDL sets it while
// such a window is shown and puts the desktop back when it goes.
int SdlHost::ChangeDisplaySettingsA(const DevMode& mode, std::uint32_t flags) {
  const auto modes = ListedModes();
  std::vector<DevMode> listed;
  for (const SDL_DisplayMode& m : modes) listed.push_back(FromSdl(m));
  // The records are built in the order of modes, so the index found in one list serves for the
  // other.
  const int i = common::ChosenMode(listed, mode, CurrentMode());
  if (i < 0) return DISP_CHANGE_BADMODE;
  // A test stops here, before modeIndex_ or a window changes.
  if (flags & kCdsTest) return DISP_CHANGE_SUCCESSFUL;
  SDL_DisplayMode desktop{};
  // A listed mode equal to the desktop's is stored as -1, so that ApplyFullscreen takes its
  // desktop branch. The desktop size is compared in pixels: at a scale of 2, 1280x720 units match
  // a listed 2560x1440.
  const bool isDesktop = SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
                         SameMode(modes[i], {desktop.format, InPixels(desktop.w),
                                             InPixels(desktop.h), desktop.refresh_rate, nullptr});
  const int wanted = isDesktop ? -1 : i;
  if (wanted != modeIndex_) {
    modeIndex_ = wanted;
    for (auto& [id, f] : forms_)
      if (f.shown && f.maximized) ApplyFullscreen(f);
    ModesChanged();
  }
  return DISP_CHANGE_SUCCESSFUL;
}

void SdlHost::RestoreDesktop() {
  if (modeIndex_ < 0) return;
  modeIndex_ = -1;
  for (auto& [id, f] : forms_)
    if (f.shown && f.maximized) ApplyFullscreen(f);
  ModesChanged();
}

HDC SdlHost::CreateICA(const std::string& driver, const std::string&, const std::string&) {
  if (!IsDisplayName(driver)) return 0;
  const HDC dc = NextHandle();
  // Form 0 marks a context that belongs to no window; FormOfDc finds no form for it.
  dcs_[dc] = Dc{0, 0};
  return dc;
}

// Every context, a window's or the display's, reports the display.
int SdlHost::GetDeviceCaps(HDC dc, int index) {
  if (dcs_.count(dc) == 0) return 0;
  const DevMode m = CurrentMode();
  switch (index) {
    case HORZRES: return static_cast<int>(m.dmPelsWidth);
    case VERTRES: return static_cast<int>(m.dmPelsHeight);
    case BITSPIXEL: return static_cast<int>(m.dmBitsPerPel);
    case VREFRESH: return static_cast<int>(m.dmDisplayFrequency);
    default: return 0;
  }
}

int SdlHost::DeleteDC(HDC dc) {
  auto it = dcs_.find(dc);
  // A window's context is refused here; it lives until Close releases it with its form.
  if (it == dcs_.end() || it->second.form != 0) return 0;
  dcs_.erase(it);
  return 1;
}

int SdlHost::ShowCursor(bool show) {
  // Calls are counted, so hides and shows must balance: from 0, two hides give -2, and one show
  // gives -1, which still hides the cursor. Before the host has started only the count changes.
  cursorCounter_ += show ? 1 : -1;
  if (started_) SDL_ShowCursor(cursorCounter_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCounter_;
}

}  // namespace host::sdl
