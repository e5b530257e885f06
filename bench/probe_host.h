// A host that passes every call on to the real one, answers the start-up
// question at once, and lets the benchmark watch buffer swaps and act after
// each event pump, so the game's own start-up and loop can be timed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "host/host.h"

namespace bench {

// Counted in KiB, so Traced divides by 1024 before printing MiB: 153600 comes out as 150.0.
double PeakRssKiB();  // children.h

// Each hook is optional. With trace, onSwap and afterDoEvents all unset, the calls still reach the
// inner host and only the swap count and the events pointer are kept here. MessageBox is the
// exception: it is answered here and never reaches the inner host.
class ProbeHost : public host::Host {
 private:
  // Runs `call` between two trace entries, "name >" and "name <". The deduced return type lets one
  // wrapper serve calls that return a value and calls that return nothing. The callers' lambdas
  // capture by reference, which holds because `call` has finished before Traced returns.
  template <class F>
  auto Traced(const char* name, F&& call) {
    if (trace) trace->emplace_back(std::string(name) + " >", NowSeconds());
    // A local struct has no access to the enclosing object's `this`, so the host is handed in as
    // `self`.
    struct End {
      ProbeHost* self;
      const char* name;
      // The closing entry is written from a destructor so that it comes after the call on every
      // way out, including an exception, and needs no stored result, which a void call could not
      // give.
      ~End() {
        if (!self->trace) return;
        std::string mark = std::string(name) + " <";
        // The memory figure is read before the closing clock, so with traceMemory set the time of
        // that reading counts towards the span.
        if (self->traceMemory) {
          char peak[48];
          std::snprintf(peak, sizeof peak, " (peak %.1f MiB)", PeakRssKiB() / 1024);
          mark += peak;
        }
        self->trace->emplace_back(mark, NowSeconds());
      }
    } end{this, name};
    // `end` is destroyed only after this call has produced its result, which puts the "<" entry
    // after the work.
    return call();
  }

 public:
  // The inner host is borrowed, not owned, and must outlive this object.
  explicit ProbeHost(host::Host& inner) : inner_(inner) {}

  // Called after each swap has returned, with the count of swaps so far.
  std::function<void(int)> onSwap;
  // Called after each event pump, with the events of the newest form.
  std::function<void(host::FormEvents*)> afterDoEvents;
  // When set, the slow platform calls of a window opening are entered
  // here with the clock at their start and end, to show where time goes.
  std::vector<std::pair<std::string, double>>* trace = nullptr;
  // Has no effect while trace is null, because the closing step returns before it looks at this
  // flag.
  bool traceMemory = false;  // the peak resident memory at each call's end too

  // Yes/No questions answer No; any other box answers OK and its text goes
  // to stderr (an unattended run must never wait for a click).
  int MessageBox(const std::string& text, const std::string& title, int style) override;

  // The pointer is stored before the inner call, so an event pump that runs during creation
  // already hands afterDoEvents the new form's events. Each further form replaces it and Close
  // does not clear it, so the events object must stay valid for as long as events are pumped.
  host::FormId CreateForm(host::FormEvents* events) override {
    events_ = events;
    return Traced("CreateForm", [&] { return inner_.CreateForm(events); });
  }
  void Show(host::FormId f) override { Traced("Show", [&] { inner_.Show(f); }); }
  void SetForegroundWindow(host::FormId f) override { inner_.SetForegroundWindow(f); }
  void SetFocus(host::FormId f) override { inner_.SetFocus(f); }
  void SetWindowStateMaximized(host::FormId f) override { inner_.SetWindowStateMaximized(f); }
  void Close(host::FormId f) override { Traced("Close", [&] { inner_.Close(f); }); }
  bool IsShown(host::FormId f) override { return inner_.IsShown(f); }
  void SetCaption(host::FormId f, const std::string& c) override { inner_.SetCaption(f, c); }
  std::string Caption(host::FormId f) override { return inner_.Caption(f); }
  float ScaleWidth(host::FormId f) override { return inner_.ScaleWidth(f); }
  float ScaleHeight(host::FormId f) override { return inner_.ScaleHeight(f); }
  float Width(host::FormId f) override { return inner_.Width(f); }
  float Height(host::FormId f) override { return inner_.Height(f); }
  float ScreenWidth() override { return inner_.ScreenWidth(); }
  float ScreenHeight() override { return inner_.ScreenHeight(); }
  float TwipsPerPixelX() override { return inner_.TwipsPerPixelX(); }
  float TwipsPerPixelY() override { return inner_.TwipsPerPixelY(); }
  // The hook runs after the inner pump, so it acts on the state the handled events have left. It
  // gets null if no form has been created yet.
  void DoEvents() override {
    inner_.DoEvents();
    if (afterDoEvents) afterDoEvents(events_);
  }
  void RestoreDesktop() override { inner_.RestoreDesktop(); }
  // The function is declared never to return, and returning from it would be undefined behaviour;
  // the abort keeps that promise should the inner End come back.
  [[noreturn]] void End(int status) override {
    inner_.End(status);
    std::abort();
  }
  host::HDC GetDC(host::FormId f) override { return inner_.GetDC(f); }
  int ChoosePixelFormat(host::HDC dc, const host::PixelFormatDescriptor& p) override {
    return Traced("ChoosePixelFormat", [&] { return inner_.ChoosePixelFormat(dc, p); });
  }
  int SetPixelFormat(host::HDC dc, int format, const host::PixelFormatDescriptor& p) override {
    return Traced("SetPixelFormat", [&] { return inner_.SetPixelFormat(dc, format, p); });
  }
  host::HGLRC wglCreateContext(host::HDC dc) override {
    return Traced("wglCreateContext", [&] { return inner_.wglCreateContext(dc); });
  }
  int wglMakeCurrent(host::HDC dc, host::HGLRC rc) override {
    return Traced("wglMakeCurrent", [&] { return inner_.wglMakeCurrent(dc, rc); });
  }
  int wglDeleteContext(host::HGLRC rc) override {
    return Traced("wglDeleteContext", [&] { return inner_.wglDeleteContext(rc); });
  }
  // The result is held in `r` so that the count and the hook come after the "SwapBuffers <" entry:
  // time spent in onSwap is not charged to the swap. The count rises whatever the inner call
  // returned, and the first swap reports 1.
  int SwapBuffers(host::HDC dc) override {
    const int r = Traced("SwapBuffers", [&] { return inner_.SwapBuffers(dc); });
    ++swaps_;
    if (onSwap) onSwap(swaps_);
    return r;
  }
  // The device and display mode calls from here to ShowCursor are passed on without trace entries,
  // so their time shows only as a gap between other marks.
  host::HDC CreateICA(const std::string& a, const std::string& b, const std::string& c) override {
    return inner_.CreateICA(a, b, c);
  }
  int GetDeviceCaps(host::HDC dc, int index) override { return inner_.GetDeviceCaps(dc, index); }
  int DeleteDC(host::HDC dc) override { return inner_.DeleteDC(dc); }
  int EnumDisplaySettingsA(std::uint32_t n, host::DevMode& m) override {
    return inner_.EnumDisplaySettingsA(n, m);
  }
  int ChangeDisplaySettingsA(const host::DevMode& m, std::uint32_t flags) override {
    return inner_.ChangeDisplaySettingsA(m, flags);
  }
  int ShowCursor(bool show) override { return inner_.ShowCursor(show); }
  host::HFONT CreateFontA(const host::FontRequest& r) override { return inner_.CreateFontA(r); }
  host::HFONT SelectObject(host::HDC dc, host::HFONT f) override { return inner_.SelectObject(dc, f); }
  int DeleteObject(host::HFONT f) override { return inner_.DeleteObject(f); }
  // `metrics` is the caller's own pointer, handed on unchanged.
  int wglUseFontOutlinesA(host::HDC dc, std::uint32_t first, std::uint32_t count,
                          std::uint32_t listBase, float deviation, float extrusion,
                          int format, host::GLYPHMETRICSFLOAT* metrics) override {
    return Traced("wglUseFontOutlinesA", [&] {
      return inner_.wglUseFontOutlinesA(dc, first, count, listBase, deviation, extrusion, format,
                                        metrics);
    });
  }
  int GetGlyphMetricsFloat(host::HDC dc, std::uint32_t first, std::uint32_t count,
                           host::GLYPHMETRICSFLOAT* metrics) override {
    return Traced("GetGlyphMetricsFloat",
                  [&] { return inner_.GetGlyphMetricsFloat(dc, first, count, metrics); });
  }
  void PrepareFontOutlines(const host::FontRequest& font, const std::string& codes,
                           float deviation, float extrusion) override {
    Traced("PrepareFontOutlines", [&] { inner_.PrepareFontOutlines(font, codes, deviation, extrusion); });
  }
  void LoadPicture(host::FormId f, const std::string& path) override {
    Traced("LoadPicture", [&] { inner_.LoadPicture(f, path); });
  }
  void PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) override {
    Traced("PreparePictures", [&] { inner_.PreparePictures(paths, mostPixels); });
  }
  // Reads of a loaded picture are not traced, unlike LoadPicture and PreparePictures above.
  float PictureScaleWidth(host::FormId f) override { return inner_.PictureScaleWidth(f); }
  float PictureScaleHeight(host::FormId f) override { return inner_.PictureScaleHeight(f); }
  std::uint32_t PicturePoint(host::FormId f, float x, float y) override {
    return inner_.PicturePoint(f, x, y);
  }
  // `points` is the caller's vector, passed by reference, so what the inner host stores in it
  // needs no copy here.
  void PictureRow(host::FormId f, int y, std::vector<std::uint32_t>& points) override {
    inner_.PictureRow(f, y, points);
  }
  bool ChDir(const std::string& path, std::string& why) override {
    return inner_.ChDir(path, why);
  }

 private:
  host::Host& inner_;
  // Null until the first CreateForm; not owned.
  host::FormEvents* events_ = nullptr;
  // Runs for the life of this object and is never reset, so a hook that wants a relative count
  // must remember its own start.
  int swaps_ = 0;
};

}  // namespace bench
