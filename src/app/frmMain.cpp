#include "app/frmMain.h"

#include "base/values.h"
#include "input/mCursor.h"
#include "input/mKeyboard.h"
#include "platform/render_window.h"
#include "render/gl_state.h"

// The window's design (caption, frame, client size, crosshair cursor and
// the hidden picture box) is made by the host when the form is created.
frmMain::frmMain() : id_(host::Current().CreateForm(this)) {}

// The host window is closed by whoever ends its use (Main or the user);
// the object itself holds nothing else.
frmMain::~frmMain() = default;

host::HDC frmMain::hDC() const { return host::Current().GetDC(id_); }

// Keys are state, read once per pass; a code outside the table is a fault.
void frmMain::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  base::At(mKeyboard::KeyState, KeyCode) = base::True;
}

void frmMain::Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  base::At(mKeyboard::KeyState, KeyCode) = base::False;
}

void frmMain::Form_MouseMove(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
  mCursor::TrackPointer(id_, X, Y);
}

// Also runs when the window is first shown, maximised or minimised. The
// view spans the client area in the display's own pixels, which a scaled
// output has more of than the client area has pixels.
void frmMain::Form_Resize() {
  int width = 0, height = 0;
  host::Current().DrawableSize(id_, width, height);
  OGLUtils::SetProjection(width, height);
}

// Closing is never refused.
void frmMain::Form_Unload(std::int16_t& /*Cancel*/) { OGLUtils::CloseRenderWindow(); }
