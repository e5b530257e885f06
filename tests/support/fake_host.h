// A scriptable stand-in for the platform: records every call in order and
// answers from a script, so failure paths and teardown orders can be tested
// without a display.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace testing_support {

class FakeHost : public host::Host {
 public:
  // Thrown by End so a test can see the process "end".
  struct Ended {
    int status;
  };

  struct Form {
    host::FormEvents* events = nullptr;
    bool shown = false;
    bool closed = false;
    bool maximized = false;
    std::string caption = "Quorvale";
    int pixelFormat = 0;
    std::string picture;  // path of the picture in its picture box
  };

  struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00BBGGRR, top row first
  };

  // ---- the record ----
  std::vector<std::string> calls;
  // Calls whose text starts with `prefix`, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  // Index of the first call starting with `prefix` at or after `from`; -1 if none.
  int IndexOf(const std::string& prefix, int from = 0) const;

  // ---- the script ----
  // Answers for message boxes, in order; when empty, OK boxes answer IDOK
  // and Yes/No boxes answer `defaultYesNo`.
  std::deque<int> messageBoxAnswers;
  int defaultYesNo = host::IDNO;
  // Results of the pixel-format and context calls.
  int choosePixelFormatResult = 1;
  // The descriptor of the last ChoosePixelFormat call.
  host::PixelFormatDescriptor lastPixelFormatRequest;
  int setPixelFormatResult = 1;
  bool createContextFails = false;
  int makeCurrentResult = 1;
  int releaseCurrentResult = 1;  // wglMakeCurrent(0, 0)
  int deleteContextResult = 1;
  // The display: listed modes, the current one, and the results of switches
  // (when empty, a switch to a listed mode succeeds and any other fails).
  std::vector<host::DevMode> modes;
  host::DevMode currentMode{0, 32, 1280, 1024, 60};
  std::deque<int> changeDisplayResults;
  std::vector<host::DevMode> displayChanges;  // every record handed to a switch
  int cursorCounter = 0;
  // The screen in pixels, and the frame a shown window gets.
  int screenWidthPx = 1280, screenHeightPx = 1024;
  int frameWidthPx = 8, frameHeightPx = 31;
  // Folders ChDir cannot enter, each with the system's reason; every other
  // one is entered. The double only records the call: the process's
  // working folder stays as it is.
  std::map<std::string, std::string> folderFailures;
  // Pictures by path, for LoadPicture.
  std::map<std::string, Picture> pictures;
  // Each DoEvents runs the next batch of scripted events (or nothing).
  std::deque<std::function<void(FakeHost&)>> eventBatches;

  // Helpers for event scripts: deliver to the newest form that is shown.
  void KeyDown(int vk);
  void KeyUp(int vk);
  void MouseMove(float x, float y);
  void UserClose();
  host::FormId NewestShownForm() const;

  std::map<host::FormId, Form> forms;
  host::HGLRC currentContext = 0;

  // ---- host::Host ----
  int MessageBox(const std::string& text, const std::string& title, int style) override;
  host::FormId CreateForm(host::FormEvents* events) override;
  void Show(host::FormId form) override;
  void SetForegroundWindow(host::FormId form) override;
  void SetFocus(host::FormId form) override;
  void SetWindowStateMaximized(host::FormId form) override;
  void Close(host::FormId form) override;
  bool IsShown(host::FormId form) override;
  void SetCaption(host::FormId form, const std::string& caption) override;
  std::string Caption(host::FormId form) override;
  float ScaleWidth(host::FormId form) override;
  float ScaleHeight(host::FormId form) override;
  float Width(host::FormId form) override;
  float Height(host::FormId form) override;
  float ScreenWidth() override;
  float ScreenHeight() override;
  float TwipsPerPixelX() override;
  float TwipsPerPixelY() override;
  void DoEvents() override;
  void RestoreDesktop() override;
  [[noreturn]] void End(int status) override;
  host::HDC GetDC(host::FormId form) override;
  int ChoosePixelFormat(host::HDC dc, const host::PixelFormatDescriptor& pfd) override;
  int SetPixelFormat(host::HDC dc, int format, const host::PixelFormatDescriptor& pfd) override;
  host::HGLRC wglCreateContext(host::HDC dc) override;
  int wglMakeCurrent(host::HDC dc, host::HGLRC rc) override;
  int wglDeleteContext(host::HGLRC rc) override;
  int SwapBuffers(host::HDC dc) override;
  host::HDC CreateICA(const std::string& driver, const std::string& device,
                      const std::string& output) override;
  int GetDeviceCaps(host::HDC dc, int index) override;
  int DeleteDC(host::HDC dc) override;
  int EnumDisplaySettingsA(std::uint32_t modeNum, host::DevMode& mode) override;
  int ChangeDisplaySettingsA(const host::DevMode& mode, std::uint32_t flags) override;
  int ShowCursor(bool show) override;
  host::HFONT CreateFontA(const host::FontRequest& request) override;
  host::HFONT SelectObject(host::HDC dc, host::HFONT font) override;
  int DeleteObject(host::HFONT font) override;
  int wglUseFontOutlinesA(host::HDC dc, std::uint32_t first, std::uint32_t count,
                          std::uint32_t listBase, float deviation, float extrusion,
                          int format, host::GLYPHMETRICSFLOAT* metrics) override;
  int GetGlyphMetricsFloat(host::HDC dc, std::uint32_t first, std::uint32_t count,
                           host::GLYPHMETRICSFLOAT* metrics) override;
  void LoadPicture(host::FormId form, const std::string& path) override;
  void PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) override;
  float PictureScaleWidth(host::FormId form) override;
  float PictureScaleHeight(host::FormId form) override;
  std::uint32_t PicturePoint(host::FormId form, float x, float y) override;
  void PictureRow(host::FormId form, int y, std::vector<std::uint32_t>& points) override;
  bool ChDir(const std::string& path, std::string& why) override;

  // Advance every glyph gets from wglUseFontOutlinesA and
  // GetGlyphMetricsFloat.
  float glyphAdvance = 0.5f;
  // When set, wglUseFontOutlinesA builds through it (after logging), so a
  // test can have real glyph lists behind the double.
  std::function<int(std::uint32_t first, std::uint32_t count, std::uint32_t listBase,
                    float deviation, float extrusion, int format,
                    host::GLYPHMETRICSFLOAT* metrics)>
      buildOutlines;
  // When set, GetGlyphMetricsFloat answers through it (after logging).
  std::function<int(std::uint32_t first, std::uint32_t count, host::GLYPHMETRICSFLOAT* metrics)>
      glyphMetrics;
  std::vector<host::FontRequest> fontsCreated;

 private:
  Form& Get(host::FormId form);
  void Log(std::string call) { calls.push_back(std::move(call)); }
  host::FormId nextForm_ = 1;
  host::HGLRC nextContext_ = 100;
  host::HFONT nextFont_ = 500;
};

// Installs a FakeHost for the life of the object.
class ScopedFakeHost {
 public:
  ScopedFakeHost() { host::Install(&fake); }
  ~ScopedFakeHost() { host::Install(nullptr); }
  FakeHost fake;
};

}  // namespace testing_support
