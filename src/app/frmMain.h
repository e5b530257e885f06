// The main window: a top-level window whose client area carries the GL
// context, and its five event handlers.
#pragma once

#include <cstdint>

#include "host/host.h"

class frmMain : public host::FormEvents {
 public:
  frmMain();  // a new window object, not yet shown
  ~frmMain() override;
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  host::FormId Handle() const { return id_; }
  host::HDC hDC() const;             // the client area's device context
  host::FormId Picture1() const { return id_; }  // the hidden picture box

  void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
  void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override;
  void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X,
                      float Y) override;
  void Form_Resize() override;
  void Form_Unload(std::int16_t& Cancel) override;

 private:
  host::FormId id_;
};
