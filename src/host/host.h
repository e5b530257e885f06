// The one door between the walk-through and the operating system.
//
// Every operation the game needs from its platform (message boxes, windows
// and their events, the event pump, display modes, the cursor counter,
// device contexts, pixel formats and GL contexts, font outlines, the picture
// box, screen metrics, the working folder and ending the process) is a
// member of host::Host.
// Each keeps the contract of the platform call it stands for: what passes,
// what comes back, 0 on failure and the order of effects. GL and GLU calls
// are made directly, not through this interface.
//
// Two implementations exist: the SDL2 host (host/sdl) and a scriptable test
// double (tests/support).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The client area of a form as it is made, in pixels: frmMain's design.
inline constexpr int kFormClientWidth = 484, kFormClientHeight = 448;

// ---- handles ---------------------------------------------------------------
// Small integers; 0 is "none" throughout.
using FormId = std::uint32_t;   // one frmMain window object
using HDC = std::uint32_t;      // a device context (of a form or of the display)
using HGLRC = std::uint32_t;    // a GL rendering context
using HFONT = std::uint32_t;    // a font object

// ---- message boxes ---------------------------------------------------------
// Styles combine one button set with one icon, as on the original platform.
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_ICONSTOP = 0x10;         // error kind
inline constexpr int MB_ICONQUESTION = 0x20;     // shown as information
inline constexpr int MB_ICONEXCLAMATION = 0x30;  // warning kind
inline constexpr int MB_ICONINFORMATION = 0x40;  // information kind
inline constexpr int MB_BUTTONMASK = 0x0F;
inline constexpr int MB_ICONMASK = 0xF0;
// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// ---- pixel formats -----------------------------------------------------------
inline constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x01;
inline constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x04;
inline constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x20;
inline constexpr std::uint8_t PFD_TYPE_RGBA = 0;
inline constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// The fields of the platform's 40-byte descriptor that a caller can set.
struct PixelFormatDescriptor {
  std::uint16_t nSize = 0;
  std::uint16_t nVersion = 0;
  std::uint32_t dwFlags = 0;
  std::uint8_t iPixelType = 0;
  std::uint8_t cColorBits = 0;
  std::uint8_t cAlphaBits = 0;
  std::uint8_t cAccumBits = 0;
  std::uint8_t cDepthBits = 0;
  std::uint8_t cStencilBits = 0;
  std::uint8_t cAuxBuffers = 0;
  std::uint8_t iLayerType = 0;
};

// ---- display modes -----------------------------------------------------------
inline constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;
inline constexpr std::uint32_t CDS_FULLSCREEN = 0x04;
inline constexpr int DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr int DISP_CHANGE_FAILED = -1;
inline constexpr int DISP_CHANGE_BADMODE = -2;

// The fields of the platform's display-mode record that the game reads or
// writes. Enumeration fills all of them.
struct DevMode {
  std::uint32_t dmFields = 0;
  std::uint32_t dmBitsPerPel = 0;
  std::uint32_t dmPelsWidth = 0;
  std::uint32_t dmPelsHeight = 0;
  std::uint32_t dmDisplayFrequency = 0;
};

// Device capability indices.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int VREFRESH = 116;

// ---- fonts -------------------------------------------------------------------
inline constexpr int FW_BOLD = 700;
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int OUT_TT_PRECIS = 4;
inline constexpr int CLIP_DEFAULT_PRECIS = 0;
inline constexpr int ANTIALIASED_QUALITY = 4;
inline constexpr int DEFAULT_PITCH = 0;
inline constexpr int FF_DONTCARE = 0;
inline constexpr int WGL_FONT_LINES = 0;
inline constexpr int WGL_FONT_POLYGONS = 1;
// Not a Windows bit: with WGL_FONT_POLYGONS, the solids carry white at
// every corner instead of taking the colour current when they are drawn,
// which is the same for text drawn in white. A frame whose other triangles
// carry colours at their corners then draws in one vertex layout, and a
// software renderer sets that up once instead of twice.
inline constexpr int kFontWhiteCorners = 0x100;

struct GLYPHMETRICSFLOAT {
  float gmfBlackBoxX = 0;
  float gmfBlackBoxY = 0;
  float gmfptGlyphOriginX = 0;
  float gmfptGlyphOriginY = 0;
  float gmfCellIncX = 0;
  float gmfCellIncY = 0;
};

struct FontRequest {
  int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  int italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  int outputPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::string faceName;
};

// ---- window events -----------------------------------------------------------
// The handlers of one frmMain instance. The host calls them on the one
// thread: inside DoEvents, or synchronously inside a form operation (show,
// maximise, close) and while a modal message box is open. An exception
// thrown by a handler passes out of the host call that ran it.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  // Virtual-key codes as the original platform numbers them (Esc 27,
  // arrows 37-40, letters 65-90, F1 112, ...). Auto-repeats are key-downs.
  virtual void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) = 0;
  virtual void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) = 0;
  // X and Y in client-area pixels.
  virtual void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X,
                              float Y) = 0;
  virtual void Form_Resize() = 0;
  // Runs whenever the window closes, before it is destroyed.
  virtual void Form_Unload(std::int16_t& Cancel) = 0;
};

// ---- the interface -------------------------------------------------------------
class Host {
 public:
  virtual ~Host() = default;

  // Modal message box; returns IDOK, IDYES or IDNO. The default button
  // (OK or Yes) answers Return, and No (or the only button) answers Escape.
  virtual int MessageBox(const std::string& text, const std::string& title,
                         int style) = 0;

  // -- forms --
  // A new frmMain window object, not shown: caption "Quorvale", a title
  // bar with a close command, client area kFormClientWidth x
  // kFormClientHeight pixels, the red crosshair cursor, and a hidden
  // picture box. `events` must outlive it.
  virtual FormId CreateForm(FormEvents* events) = 0;
  // Shows the window (non-modal); Form_Resize runs before this returns.
  virtual void Show(FormId form) = 0;
  virtual void SetForegroundWindow(FormId form) = 0;
  virtual void SetFocus(FormId form) = 0;
  // Once shown, the window fills the screen.
  virtual void SetWindowStateMaximized(FormId form) = 0;
  // Runs Form_Unload, then destroys the window; afterwards IsShown is false.
  // Closing a form that is already closed does nothing.
  virtual void Close(FormId form) = 0;
  virtual bool IsShown(FormId form) = 0;
  virtual void SetCaption(FormId form, const std::string& caption) = 0;
  virtual std::string Caption(FormId form) = 0;
  // Client area in pixels.
  virtual float ScaleWidth(FormId form) = 0;
  virtual float ScaleHeight(FormId form) = 0;
  // The client area as GL draws it: in the display's own pixels, more of
  // them than ScaleWidth x ScaleHeight on a scaled (high-DPI) output. By
  // default the same.
  virtual void DrawableSize(FormId form, int& width, int& height) {
    width = static_cast<int>(ScaleWidth(form));
    height = static_cast<int>(ScaleHeight(form));
  }
  // Outer size, frame and title bar included, in twips.
  virtual float Width(FormId form) = 0;
  virtual float Height(FormId form) = 0;

  // -- screen --
  // The primary screen's size in twips, and twips per pixel.
  virtual float ScreenWidth() = 0;
  virtual float ScreenHeight() = 0;
  virtual float TwipsPerPixelX() = 0;
  virtual float TwipsPerPixelY() = 0;

  // -- the event pump and the process --
  // Delivers every pending window event to its form's handlers.
  virtual void DoEvents() = 0;
  // Puts the display back in the mode it had when the program started,
  // whatever was switched since (used before a fatal error box).
  virtual void RestoreDesktop() = 0;
  // Ends the process at once with this status; the display returns to the
  // mode it had. No further event is delivered.
  [[noreturn]] virtual void End(int status) = 0;

  // -- device contexts, pixel formats, GL contexts (0 on failure) --
  virtual HDC GetDC(FormId form) = 0;
  virtual int ChoosePixelFormat(HDC dc, const PixelFormatDescriptor& pfd) = 0;
  virtual int SetPixelFormat(HDC dc, int format,
                             const PixelFormatDescriptor& pfd) = 0;
  virtual HGLRC wglCreateContext(HDC dc) = 0;
  // (0, 0) makes no context current.
  virtual int wglMakeCurrent(HDC dc, HGLRC rc) = 0;
  virtual int wglDeleteContext(HGLRC rc) = 0;
  virtual int SwapBuffers(HDC dc) = 0;

  // -- display information and modes --
  virtual HDC CreateICA(const std::string& driver, const std::string& device,
                        const std::string& output) = 0;
  virtual int GetDeviceCaps(HDC dc, int index) = 0;
  virtual int DeleteDC(HDC dc) = 0;
  // Non-zero while modeNum names a listed mode of the current display.
  virtual int EnumDisplaySettingsA(std::uint32_t modeNum, DevMode& mode) = 0;
  virtual int ChangeDisplaySettingsA(const DevMode& mode,
                                     std::uint32_t flags) = 0;
  // Lowers (FALSE) or raises (TRUE) the cursor display counter and returns
  // its new value; the cursor shows while the counter is 0 or more.
  virtual int ShowCursor(bool show) = 0;

  // -- fonts and glyph outlines --
  virtual HFONT CreateFontA(const FontRequest& request) = 0;
  virtual HFONT SelectObject(HDC dc, HFONT font) = 0;
  virtual int DeleteObject(HFONT font) = 0;
  // Builds `count` display lists from listBase, one solid glyph each
  // (codes first .. first+count-1 of the selected font), and fills `metrics`
  // (count records). The GL context of `dc` must be current.
  virtual int wglUseFontOutlinesA(HDC dc, std::uint32_t first,
                                  std::uint32_t count, std::uint32_t listBase,
                                  float deviation, float extrusion, int format,
                                  GLYPHMETRICSFLOAT* metrics) = 0;
  // Fills `metrics` (count records) for codes first .. first+count-1 of the
  // selected font with what wglUseFontOutlinesA would put there, without
  // building a list: the advances and boxes come from the font alone.
  virtual int GetGlyphMetricsFloat(HDC dc, std::uint32_t first,
                                   std::uint32_t count,
                                   GLYPHMETRICSFLOAT* metrics) = 0;
  // Says that `font` will be selected and asked for its records, and for
  // the solids of the bytes of `codes` with this deviation and extrusion,
  // soon. A host may find and prepare them meanwhile, out of the caller's
  // way; the calls that ask for them give what they would have given, and
  // raise as they would have raised, when they come. By default nothing.
  virtual void PrepareFontOutlines(const FontRequest& font, const std::string& codes,
                                   float deviation, float extrusion) {
    (void)font, (void)codes, (void)deviation, (void)extrusion;
  }

  // -- the picture box of a form --
  // Decodes a BMP file into the form's picture box; the box sizes itself to
  // the picture. A missing or unreadable file raises a run-time error that
  // names the file.
  virtual void LoadPicture(FormId form, const std::string& path) = 0;
  // Says that LoadPicture will soon be asked for the files at `paths`, in
  // this order. A host may decode them meanwhile, out of the caller's way,
  // holding no more than `mostPixels` pixels of them; LoadPicture gives
  // what it would have given, and raises as it would have raised, when it
  // comes. By default nothing.
  virtual void PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) {
    (void)paths, (void)mostPixels;
  }
  // The picture's size in pixels.
  virtual float PictureScaleWidth(FormId form) = 0;
  virtual float PictureScaleHeight(FormId form) = 0;
  // The colour of a pixel as 0x00BBGGRR; (0, 0) is the top-left pixel.
  virtual std::uint32_t PicturePoint(FormId form, float x, float y) = 0;
  // The colours of row `y` (0 the top row) as PicturePoint gives them, one
  // a pixel from the left into `points`: a picture is copied out in one
  // call a row rather than one a pixel. A row outside the picture raises.
  virtual void PictureRow(FormId form, int y, std::vector<std::uint32_t>& points) = 0;

  // -- the working folder --
  // Makes `path` the working folder, so that the data paths are read from
  // it. False, with the system's reason in `why`, when it cannot be
  // entered; the working folder is then as it was.
  virtual bool ChDir(const std::string& path, std::string& why) = 0;
};

// The product name from the program's version information: "Quorvale".
const char* ProductName();

// The host the program runs on. Installed once by main (or by a test).
Host& Current();
void Install(Host* host);

}  // namespace host
