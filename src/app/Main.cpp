#include "app/Main.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "app/frmMain.h"
#include "dudes/mDudes.h"
#include "dudes/mGameSetup.h"
#include "host/host.h"
#include "input/mKeyboard.h"
#include "platform/render_window.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "render/mFont.h"
#include "world/first_view.h"
#include "world/materials.h"
#include "world/world.h"

namespace OGLUtils {

std::unique_ptr<frmMain> MainForm;

namespace {

constexpr int kEsc = 27;
constexpr int kF1 = 112;

// The primary screen's current size in pixels. Fullscreen keeps the
// desktop's resolution, so this is asked for again before every opening.
void ScreenSize(std::int16_t& width, std::int16_t& height) {
  host::Host& h = host::Current();
  width = base::CInt(h.ScreenWidth() / h.TwipsPerPixelX());
  height = base::CInt(h.ScreenHeight() / h.TwipsPerPixelY());
}

base::Bool16& Key(int code) { return base::At(mKeyboard::KeyState, code); }

// Runs the walk-through; true when it ended because a window could not be
// opened, which the user has already been told about.
bool Run() {
  host::Host& h = host::Current();
  const std::int32_t colourDepth = 32;
  std::int16_t width = 0;
  std::int16_t height = 0;
  base::Bool16 quit = base::False;
  bool openFailed = false;

  // The looks' pictures may be decoded while the world is read.
  world_materials::PreparePictures();
  LoadWorld();
  world_materials::LoadMaterials();
  InitLightValues();
  FullScreen = base::ToBool16(h.MessageBox("Would You Like To Run In Fullscreen Mode?",
                                           "Start FullScreen?",
                                           host::MB_YESNO | host::MB_ICONQUESTION) ==
                              host::IDYES);
  // The title's face and letters are made on the side while the window
  // opens. Not while the question is up: the box may be drawn by a process
  // of its own, which must not be forked beside a working thread nor lose
  // a descriptor to it.
  mFont::PrepareOutlineFont(FirstView::kTitleText);
  MainForm = std::make_unique<frmMain>();
  ScreenSize(width, height);
  if (!base::IsTrue(
          OpenRenderWindow(*MainForm, width, height, base::Int16(colourDepth), FullScreen))) {
    quit = base::True;
    openFailed = true;
  }
  // The walkers exist even when no window could be opened.
  mGameSetup::SetupGame();

  while (!base::IsTrue(quit)) {
    const base::Bool16 drawn = GLDraw::RenderFrame();
    if (base::IsTrue(drawn) && !base::IsTrue(Key(kEsc))) {
      h.SwapBuffers(MainForm->hDC());
      mKeyboard::ProcessKeys();
      mDudes::UpdateDudes();
      h.DoEvents();
    } else {
      // Esc: the frame just drawn is never shown and nobody moves.
      h.Close(MainForm->Handle());
    }

    if (base::IsTrue(Key(kF1))) {
      Key(kF1) = base::False;
      // The old window's teardown must still see the old mode, so that a
      // fullscreen display mode is switched back.
      h.Close(MainForm->Handle());
      MainForm = std::make_unique<frmMain>();
      FullScreen = base::Not(FullScreen);
      ScreenSize(width, height);
      if (!base::IsTrue(
              OpenRenderWindow(*MainForm, width, height, base::Int16(colourDepth), FullScreen))) {
        h.Close(MainForm->Handle());
        openFailed = true;
      }
    }

    quit = base::ToBool16(!h.IsShown(MainForm->Handle()));
  }
  MainForm.reset();
  return openFailed;
}

// Any failure ends the program: the desktop gets its mode back before the
// one box that names the error.
[[noreturn]] void Fail(const base::RuntimeError& err) {
  host::Host& h = host::Current();
  h.RestoreDesktop();
  h.MessageBox(err.BoxText(), host::ProductName(), host::MB_ICONSTOP | host::MB_OK);
  h.End(1);
  std::abort();  // End does not return; never run on past it
}

}  // namespace

void Main() {
  bool openFailed = false;
  try {
    openFailed = Run();
  } catch (const base::RuntimeError& err) {
    Fail(err);
  } catch (const std::bad_alloc&) {
    Fail(base::RuntimeError(base::ErrorKind::OutOfMemory));
  } catch (const std::exception& e) {
    Fail(base::RuntimeError(base::ErrorKind::InternalError, e.what()));
  }
  // A run that could not open its window is a failure, even though the
  // user was told in a box: a caller must not read it as success.
  host::Current().End(openFailed ? 1 : 0);
  std::abort();
}

}  // namespace OGLUtils
