/*
 * Answers the host's window, drawing-context, display-mode, font and picture calls from memory, so
 * a test can script results and then read back what was asked for. Most methods pass a text form
 * of the call to Log, and CallsStartingWith and IndexOf search the strings in calls by prefix.
 * Input made by KeyDown, KeyUp, MouseMove and UserClose, often from a batch that DoEvents runs,
 * goes to the newest shown form. A form id must come from CreateForm before other methods take it,
 * and LoadPicture must succeed before a form's picture is measured or read.
 */
#include "support/fake_host.h"

#include <cstdio>

#include "base/values.h"

namespace testing_support {
namespace {

// A form's DC is this base plus its id, so form 3 has DC 1003 and SetPixelFormat can subtract the
// base to find the form again. Ids must stay below 8000 to keep clear of kInfoDc.
constexpr host::HDC kFormDcBase = 1000;
constexpr host::HDC kInfoDc = 9000;
// 1440 twips to the inch at 96 pixels to the inch gives 15 twips a pixel.
constexpr float kTwips = 15.0f;

std::string Hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

}  // namespace

// Asking rfind to look no further than position 0 makes it a starts-with test. The prefix "Show"
// also matches "ShowCursor(", so include the bracket to pick out one method.
std::vector<std::string> FakeHost::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// To check order, pass the index after an earlier match as `from`, which must not be negative. The
// result is -1 when nothing matches.
int FakeHost::IndexOf(const std::string& prefix, int from) const {
  for (int i = from; i < static_cast<int>(calls.size()); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return -1;
}

// Raises for an unknown id, where forms[form] would quietly add an empty form with no events.
FakeHost::Form& FakeHost::Get(host::FormId form) {
  auto it = forms.find(form);
  if (it == forms.end())
    base::Raise(base::ErrorKind::InternalError, "unknown form " + std::to_string(form));
  return it->second;
}

// Walks the forms from the highest id down, so newest means last created, not last shown: with 1
// and 2 both showing, showing 1 again still yields 2. Zero means no form is showing, and the input
// methods then drop their event.
host::FormId FakeHost::NewestShownForm() const {
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (it->second.shown) return it->first;
  return 0;
}

void FakeHost::KeyDown(int vk) {
  if (auto f = NewestShownForm()) Get(f).events->Form_KeyDown(static_cast<std::int16_t>(vk), 0);
}
void FakeHost::KeyUp(int vk) {
  if (auto f = NewestShownForm()) Get(f).events->Form_KeyUp(static_cast<std::int16_t>(vk), 0);
}
void FakeHost::MouseMove(float x, float y) {
  if (auto f = NewestShownForm()) Get(f).events->Form_MouseMove(0, 0, x, y);
}
void FakeHost::UserClose() {
  if (auto f = NewestShownForm()) Close(f);
}

int FakeHost::MessageBox(const std::string& text, const std::string& title, int style) {
  Log("MessageBox(" + text + "|" + title + "|" + Hex(style) + ")");
  // Scripted answers are used up in order before the defaults apply.
  if (!messageBoxAnswers.empty()) {
    int a = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return a;
  }
  // The mask strips icon and other bits, so MB_YESNO combined with an icon still counts as a
  // yes/no box.
  return (style & host::MB_BUTTONMASK) == host::MB_YESNO ? defaultYesNo : host::IDOK;
}

// The pointer is kept for later events, so the handler must live as long as events can reach the
// form. None is raised until Show.
host::FormId FakeHost::CreateForm(host::FormEvents* events) {
  host::FormId id = nextForm_++;
  forms[id].events = events;
  Log("CreateForm(" + std::to_string(id) + ")");
  return id;
}

void FakeHost::Show(host::FormId form) {
  Log("Show(" + std::to_string(form) + ")");
  Form& f = Get(form);
  // Set before Form_Resize, because a maximized form reports the screen's size only while shown
  // and the handler may ask for it.
  f.shown = true;
  f.events->Form_Resize();
}

void FakeHost::SetForegroundWindow(host::FormId form) {
  Log("SetForegroundWindow(" + std::to_string(form) + ")");
}
void FakeHost::SetFocus(host::FormId form) { Log("SetFocus(" + std::to_string(form) + ")"); }

void FakeHost::SetWindowStateMaximized(host::FormId form) {
  Log("SetWindowStateMaximized(" + std::to_string(form) + ")");
  Get(form).maximized = true;
}

void FakeHost::Close(host::FormId form) {
  Form& f = Get(form);
  // A second Close neither logs nor unloads again.
  if (f.closed) return;
  Log("Close(" + std::to_string(form) + ")");
  std::int16_t cancel = 0;
  // Runs while the form still counts as shown. If the handler throws, as End does, the form stays
  // open and Destroyed is not logged.
  f.events->Form_Unload(cancel);
  f.closed = true;
  f.shown = false;
  Log("Destroyed(" + std::to_string(form) + ")");
}

bool FakeHost::IsShown(host::FormId form) { return Get(form).shown; }

void FakeHost::SetCaption(host::FormId form, const std::string& caption) {
  Get(form).caption = caption;
}
std::string FakeHost::Caption(host::FormId form) { return Get(form).caption; }

float FakeHost::ScaleWidth(host::FormId form) {
  Form& f = Get(form);
  return static_cast<float>(f.maximized && f.shown ? screenWidthPx : host::kFormClientWidth);
}
float FakeHost::ScaleHeight(host::FormId form) {
  Form& f = Get(form);
  return static_cast<float>(f.maximized && f.shown ? screenHeightPx : host::kFormClientHeight);
}
// The outer size in twips, whereas ScaleWidth gives the client area in pixels. The frame is added
// only when the form is not maximized on screen.
float FakeHost::Width(host::FormId form) {
  Form& f = Get(form);
  if (f.maximized && f.shown) return screenWidthPx * kTwips;
  return (host::kFormClientWidth + frameWidthPx) * kTwips;
}
float FakeHost::Height(host::FormId form) {
  Form& f = Get(form);
  if (f.maximized && f.shown) return screenHeightPx * kTwips;
  return (host::kFormClientHeight + frameHeightPx) * kTwips;
}

float FakeHost::ScreenWidth() { return screenWidthPx * kTwips; }
float FakeHost::ScreenHeight() { return screenHeightPx * kTwips; }
float FakeHost::TwipsPerPixelX() { return kTwips; }
float FakeHost::TwipsPerPixelY() { return kTwips; }

void FakeHost::DoEvents() {
  Log("DoEvents");
  if (eventBatches.empty()) return;
  auto batch = std::move(eventBatches.front());
  // Taken off the queue before it runs, so a batch whose handlers call DoEvents again gets the
  // next batch, not itself. An empty batch uses up one call and does nothing.
  eventBatches.pop_front();
  if (batch) batch(*this);
}

void FakeHost::RestoreDesktop() { Log("RestoreDesktop"); }

void FakeHost::End(int status) {
  Log("End(" + std::to_string(status) + ")");
  // Throwing keeps control from returning to the caller, as ending the process would.
  throw Ended{status};
}

host::HDC FakeHost::GetDC(host::FormId form) {
  // Called only to raise for an unknown form.
  Get(form);
  return kFormDcBase + form;
}

int FakeHost::ChoosePixelFormat(host::HDC dc, const host::PixelFormatDescriptor& pfd) {
  Log("ChoosePixelFormat(" + std::to_string(dc) + "|flags=" + Hex(static_cast<int>(pfd.dwFlags)) +
      "|color=" + std::to_string(pfd.cColorBits) + "|depth=" + std::to_string(pfd.cDepthBits) +
      ")");
  lastPixelFormatRequest = pfd;
  return choosePixelFormatResult;
}

int FakeHost::SetPixelFormat(host::HDC dc, int format, const host::PixelFormatDescriptor&) {
  Log("SetPixelFormat(" + std::to_string(dc) + "|" + std::to_string(format) + ")");
  // Only a successful call on a form's DC is stored, so DC 1002 sets form 2 while kInfoDc is
  // passed over.
  if (setPixelFormatResult != 0 && dc >= kFormDcBase && dc < kInfoDc)
    Get(dc - kFormDcBase).pixelFormat = format;
  return setPixelFormatResult;
}

host::HGLRC FakeHost::wglCreateContext(host::HDC dc) {
  Log("wglCreateContext(" + std::to_string(dc) + ")");
  return createContextFails ? 0 : nextContext_++;
}

int FakeHost::wglMakeCurrent(host::HDC dc, host::HGLRC rc) {
  Log("wglMakeCurrent(" + std::to_string(dc) + "|" + std::to_string(rc) + ")");
  // Releasing the context (both handles zero) has its own result, so a test can fail the release
  // alone. currentContext changes only on success.
  int result = (dc == 0 && rc == 0) ? releaseCurrentResult : makeCurrentResult;
  if (result != 0) currentContext = rc;
  return result;
}

int FakeHost::wglDeleteContext(host::HGLRC rc) {
  Log("wglDeleteContext(" + std::to_string(rc) + ")");
  return deleteContextResult;
}

int FakeHost::SwapBuffers(host::HDC dc) {
  Log("SwapBuffers(" + std::to_string(dc) + ")");
  return 1;
}

host::HDC FakeHost::CreateICA(const std::string& driver, const std::string& device,
                              const std::string& output) {
  Log("CreateICA(" + driver + "|" + device + "|" + output + ")");
  return kInfoDc;
}

// Reads currentMode, so the answers follow a successful ChangeDisplaySettingsA.
int FakeHost::GetDeviceCaps(host::HDC dc, int index) {
  Log("GetDeviceCaps(" + std::to_string(dc) + "|" + std::to_string(index) + ")");
  switch (index) {
    case host::HORZRES: return static_cast<int>(currentMode.dmPelsWidth);
    case host::VERTRES: return static_cast<int>(currentMode.dmPelsHeight);
    case host::BITSPIXEL: return static_cast<int>(currentMode.dmBitsPerPel);
    case host::VREFRESH: return static_cast<int>(currentMode.dmDisplayFrequency);
    default: return 0;
  }
}

int FakeHost::DeleteDC(host::HDC dc) {
  Log("DeleteDC(" + std::to_string(dc) + ")");
  return 1;
}

int FakeHost::EnumDisplaySettingsA(std::uint32_t modeNum, host::DevMode& mode) {
  // Zero past the last mode ends the caller's enumeration and leaves `mode` untouched.
  if (modeNum >= modes.size()) return 0;
  mode = modes[modeNum];
  return 1;
}

int FakeHost::ChangeDisplaySettingsA(const host::DevMode& mode, std::uint32_t flags) {
  Log("ChangeDisplaySettingsA(" + std::to_string(mode.dmPelsWidth) + "x" +
      std::to_string(mode.dmPelsHeight) + "x" + std::to_string(mode.dmBitsPerPel) + "@" +
      std::to_string(mode.dmDisplayFrequency) + "|fields=" +
      Hex(static_cast<int>(mode.dmFields)) + "|" + std::to_string(flags) + ")");
  // Refused requests are recorded too.
  displayChanges.push_back(mode);
  int result;
  if (!changeDisplayResults.empty()) {
    result = changeDisplayResults.front();
    changeDisplayResults.pop_front();
  } else {
    // Without a scripted result, a mode is accepted if its width, height and colour depth are
    // listed. Frequency is not compared: 800x600x32 at 75 passes when only 60 is listed.
    result = host::DISP_CHANGE_BADMODE;
    for (const auto& m : modes)
      if (m.dmPelsWidth == mode.dmPelsWidth && m.dmPelsHeight == mode.dmPelsHeight &&
          m.dmBitsPerPel == mode.dmBitsPerPel)
        result = host::DISP_CHANGE_SUCCESSFUL;
  }
  if (result == host::DISP_CHANGE_SUCCESSFUL) currentMode = mode;
  return result;
}

int FakeHost::ShowCursor(bool show) {
  cursorCounter += show ? 1 : -1;
  Log(std::string("ShowCursor(") + (show ? "TRUE" : "FALSE") + ")=" +
      std::to_string(cursorCounter));
  return cursorCounter;
}

host::HFONT FakeHost::CreateFontA(const host::FontRequest& request) {
  Log("CreateFontA(" + request.faceName + "|" + std::to_string(request.height) + "|" +
      std::to_string(request.weight) + ")");
  fontsCreated.push_back(request);
  return nextFont_++;
}

host::HFONT FakeHost::SelectObject(host::HDC dc, host::HFONT font) {
  Log("SelectObject(" + std::to_string(dc) + "|" + std::to_string(font) + ")");
  return 0;
}

int FakeHost::DeleteObject(host::HFONT font) {
  Log("DeleteObject(" + std::to_string(font) + ")");
  return 1;
}

int FakeHost::wglUseFontOutlinesA(host::HDC dc, std::uint32_t first, std::uint32_t count,
                                  std::uint32_t listBase, float deviation, float extrusion,
                                  int format, host::GLYPHMETRICSFLOAT* metrics) {
  Log("wglUseFontOutlinesA(" + std::to_string(dc) + "|" + std::to_string(first) + "|" +
      std::to_string(count) + "|" + std::to_string(listBase) + "|" + std::to_string(extrusion) +
      "|" + std::to_string(format) + ")");
  // A test's own builder replaces the fallback, which gives every glyph the same advance and
  // leaves the other metrics alone. `metrics` must have room for `count` entries.
  if (buildOutlines) return buildOutlines(first, count, listBase, deviation, extrusion, format, metrics);
  for (std::uint32_t i = 0; i < count; ++i) metrics[i].gmfCellIncX = glyphAdvance;
  return 1;
}

int FakeHost::GetGlyphMetricsFloat(host::HDC dc, std::uint32_t first, std::uint32_t count,
                                   host::GLYPHMETRICSFLOAT* metrics) {
  Log("GetGlyphMetricsFloat(" + std::to_string(dc) + "|" + std::to_string(first) + "|" +
      std::to_string(count) + ")");
  if (glyphMetrics) return glyphMetrics(first, count, metrics);
  for (std::uint32_t i = 0; i < count; ++i) metrics[i].gmfCellIncX = glyphAdvance;
  return 1;
}

void FakeHost::LoadPicture(host::FormId form, const std::string& path) {
  Log("LoadPicture(" + std::to_string(form) + "|" + path + ")");
  // Paths are matched as exact strings against `pictures`, not the disk. A miss raises before the
  // form's picture changes, so the earlier one stays.
  if (pictures.find(path) == pictures.end())
    base::Raise(base::ErrorKind::FileNotFound, {}, path);
  Get(form).picture = path;
}

void FakeHost::PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) {
  std::string call = "PreparePictures(";
  // Each path is followed by a bar: a and b with a limit of 100 log as "PreparePictures(a|b|100)".
  for (const std::string& path : paths) call += path + "|";
  Log(call + std::to_string(mostPixels) + ")");
}

float FakeHost::PictureScaleWidth(host::FormId form) {
  return static_cast<float>(pictures.at(Get(form).picture).width);
}
float FakeHost::PictureScaleHeight(host::FormId form) {
  return static_cast<float>(pictures.at(Get(form).picture).height);
}
std::uint32_t FakeHost::PicturePoint(host::FormId form, float x, float y) {
  const Picture& p = pictures.at(Get(form).picture);
  // The casts cut toward zero, so 2.9 reads column 2 and -0.5 reads column 0. Points outside give
  // 0xFFFFFFFF, as GDI's GetPixel does.
  int xi = static_cast<int>(x), yi = static_cast<int>(y);
  if (xi < 0 || yi < 0 || xi >= p.width || yi >= p.height) return 0xFFFFFFFFu;
  return p.pixels[static_cast<std::size_t>(yi) * p.width + xi];
}

void FakeHost::PictureRow(host::FormId form, int y, std::vector<std::uint32_t>& points) {
  const Picture& p = pictures.at(Get(form).picture);
  // One past the row's last pixel: row 2 of a picture 10 wide ends at 30, so a pixel array shorter
  // than its stated size is refused rather than overrun.
  const auto end = static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(p.width);
  if (y < 0 || y >= p.height || end > p.pixels.size())
    base::Raise(base::ErrorKind::InvalidProcedureCall, "row outside the picture");
  const auto row = p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width;
  points.assign(row, row + p.width);
}

// Succeeds unless the path is listed in folderFailures, and writes `why` only on failure. The
// process's own folder does not change.
bool FakeHost::ChDir(const std::string& path, std::string& why) {
  Log("ChDir(" + path + ")");
  const auto failure = folderFailures.find(path);
  if (failure == folderFailures.end()) return true;
  why = failure->second;
  return false;
}

}  // namespace testing_support
