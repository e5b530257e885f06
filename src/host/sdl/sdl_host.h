// The host on SDL2: windows, events, GL contexts, display modes, message
// boxes, the cursor and the picture box.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "host/host.h"
#include "host/sdl/key_events.h"
#include "host/picture/bmp.h"
#include "host/sdl/window_system.h"
#include "host/swap_pacing.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace host::sdl {

class SdlHost : public Host {
 public:
  // `windowSystem` makes the window system of the driver SDL starts
  // (tests hand in one of their own).
  explicit SdlHost(WindowSystemMaker windowSystem = WindowSystemFor);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL's video. False, with SDL's reason in `why`, when no display
  // can be reached. A host that is not started offers only the picture
  // box (CreateForm, LoadPicture and the picture's size and points), which
  // needs no display, and End.
  bool Start(std::string* why);

  // The native window of a form, once its pixel format made one (else null).
  SDL_Window* NativeWindow(FormId form) const;

  // Swaps are paced to one a refresh where the driver does not wait for it
  // (the default). Off only where the work itself is measured: the
  // benchmarks.
  void SetSwapPacing(bool on) { pacing_ = on; }

  int MessageBox(const std::string& text, const std::string& title, int style) override;

  FormId CreateForm(FormEvents* events) override;
  void Show(FormId form) override;
  void SetForegroundWindow(FormId form) override;
  void SetFocus(FormId form) override;
  void SetWindowStateMaximized(FormId form) override;
  void Close(FormId form) override;
  bool IsShown(FormId form) override;
  void SetCaption(FormId form, const std::string& caption) override;
  std::string Caption(FormId form) override;
  float ScaleWidth(FormId form) override;
  float ScaleHeight(FormId form) override;
  void DrawableSize(FormId form, int& width, int& height) override;
  float Width(FormId form) override;
  float Height(FormId form) override;

  float ScreenWidth() override;
  float ScreenHeight() override;
  float TwipsPerPixelX() override;
  float TwipsPerPixelY() override;

  void DoEvents() override;
  void RestoreDesktop() override;
  [[noreturn]] void End(int status) override;

  HDC GetDC(FormId form) override;
  int ChoosePixelFormat(HDC dc, const PixelFormatDescriptor& pfd) override;
  int SetPixelFormat(HDC dc, int format, const PixelFormatDescriptor& pfd) override;
  HGLRC wglCreateContext(HDC dc) override;
  int wglMakeCurrent(HDC dc, HGLRC rc) override;
  int wglDeleteContext(HGLRC rc) override;
  int SwapBuffers(HDC dc) override;

  HDC CreateICA(const std::string& driver, const std::string& device,
                const std::string& output) override;
  int GetDeviceCaps(HDC dc, int index) override;
  int DeleteDC(HDC dc) override;
  int EnumDisplaySettingsA(std::uint32_t modeNum, DevMode& mode) override;
  int ChangeDisplaySettingsA(const DevMode& mode, std::uint32_t flags) override;
  int ShowCursor(bool show) override;

  HFONT CreateFontA(const FontRequest& request) override;
  HFONT SelectObject(HDC dc, HFONT font) override;
  int DeleteObject(HFONT font) override;
  int wglUseFontOutlinesA(HDC dc, std::uint32_t first, std::uint32_t count,
                          std::uint32_t listBase, float deviation, float extrusion,
                          int format, GLYPHMETRICSFLOAT* metrics) override;
  int GetGlyphMetricsFloat(HDC dc, std::uint32_t first, std::uint32_t count,
                           GLYPHMETRICSFLOAT* metrics) override;
  // Finds the face and makes the solids on a thread of their own
  // (host/font/font_prefetch.h).
  void PrepareFontOutlines(const FontRequest& font, const std::string& codes, float deviation,
                           float extrusion) override;

  void LoadPicture(FormId form, const std::string& path) override;
  // Decodes them on a thread of their own (host/picture/picture_prefetch.h).
  void PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) override;
  float PictureScaleWidth(FormId form) override;
  float PictureScaleHeight(FormId form) override;
  std::uint32_t PicturePoint(FormId form, float x, float y) override;
  void PictureRow(FormId form, int y, std::vector<std::uint32_t>& points) override;

  bool ChDir(const std::string& path, std::string& why) override;

 private:
  struct Form {
    FormEvents* events = nullptr;
    std::string caption;
    bool maximized = false;
    bool shown = false;
    bool closing = false;  // inside its Form_Unload
    SDL_Window* window = nullptr;
    int pixelFormat = 0;  // set by SetPixelFormat; 1 is the only format
    HDC dc = 0;
    picture::Picture picture;
    std::optional<SwapPacer> pacer;  // made with the window's first context
    // The refresh period the pace keeps; 0 until it is read, and again
    // whenever a display's mode may have changed.
    Nanoseconds period = 0;
  };
  struct Dc {
    FormId form = 0;  // 0 for an information context of the display
    HFONT font = 0;
  };
  struct Context {
    FormId form = 0;
    void* gl = nullptr;  // SDL_GLContext
  };

  std::uint32_t NextHandle() { return ++lastHandle_; }
  Form* Find(FormId form);
  const Form* Find(FormId form) const;
  FormId IdOf(const Form& form) const;
  Form* FormOfDc(HDC dc);
  Form* FormOfWindowId(std::uint32_t windowId);
  bool CreateNativeWindow(Form& f, const PixelFormatDescriptor& pfd);
  void ApplyFullscreen(Form& f);
  // The display's bounds, and the current mode's size in SDL's units.
  void FullscreenArea(SDL_Rect& bounds, int& w, int& h);
  // The displays' modes may have changed: every pace reads its period again.
  void ModesChanged();
  void Dispatch(const SDL_Event& e);
  // A key SDL reports for a closed window the window system keeps: the
  // user's, for the newest shown form.
  void KeyOfKeptWindow(const SDL_KeyboardEvent& key);
  // Asks the window system which keys are down on the keyboard `window` is on.
  KeyEvents::HeldProbe HeldProbe(SDL_Window* window);
  void CloseEveryShownForm();
  void DeleteContextsOf(FormId form);
  void ReleaseDc(HDC dc);
  DevMode DesktopMode() const;
  // Sizes in the display's pixels from SDL's window units, and back.
  int InPixels(int units) const;
  int InUnits(std::uint32_t pixels) const;
  DevMode CurrentMode() const;

  bool started_ = false;
  bool glLoaded_ = false;  // the GL library held for the host's life
  std::uint32_t lastHandle_ = 0;
  std::map<FormId, Form> forms_;
  std::map<HDC, Dc> dcs_;
  std::map<HGLRC, Context> contexts_;
  std::map<HFONT, FontRequest> fonts_;
  // Fonts whose deletion was asked for while still selected; they go with
  // the last device context that holds them.
  std::set<HFONT> fontsToDelete_;
  HGLRC current_ = 0;
  int cursorCounter_ = 0;
  SDL_Cursor* crosshair_ = nullptr;
  // The listed mode a fullscreen window uses; -1 while it is the desktop's.
  int modeIndex_ = -1;
  bool pacing_ = true;
  // The driver's own ways; chosen again once SDL's video has started.
  WindowSystemMaker makeWindowSystem_;
  std::unique_ptr<WindowSystem> windowSystem_;
  KeyEvents keyEvents_;
  // The form whose window has the keyboard, as SDL last said; 0 for none.
  FormId keyboardForm_ = 0;
};

}  // namespace host::sdl
