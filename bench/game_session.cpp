/*
 * Drives the game inside the benchmark's process through its global state: the current host, the
 * main form and the loaded world. The constructor installs the host, Start loads a world and opens
 * the window, and only then can frames be drawn, worlds reloaded or the window reopened.
 */
#include "game_session.h"

#include <GL/gl.h>
#include <unistd.h>

#include <stdexcept>

#include "app/Main.h"
#include "app/frmMain.h"
#include "dudes/mGameSetup.h"
#include "platform/render_window.h"
#include "render/GLDraw.h"
#include "render/gl_state.h"
#include "world/materials.h"
#include "world/world.h"

namespace bench {
namespace {

void EnterFolder(const std::string& folder) {
  // The change holds for the whole process and stays in force after the call.
  if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

void OpenMainForm() {
  host::Host& h = host::Current();
  OGLUtils::MainForm = std::make_unique<frmMain>();
  // The screen size is in twips: 28800 at 15 twips per pixel gives 1920.
  const auto width = base::CInt(h.ScreenWidth() / h.TwipsPerPixelX());
  const auto height = base::CInt(h.ScreenHeight() / h.TwipsPerPixelY());
  if (!base::IsTrue(OGLUtils::OpenRenderWindow(*OGLUtils::MainForm, width, height, 32,
                                               OGLUtils::FullScreen)))
    throw std::runtime_error("the main window did not open");
}

}  // namespace

GameSession::GameSession() {
  std::string why;
  if (!sdl_.Start(&why)) throw std::runtime_error("no display: " + why);
  sdl_.SetSwapPacing(false);  // the work is measured, not the display's pace
  probe_ = std::make_unique<ProbeHost>(sdl_);
  host::Install(probe_.get());
}

GameSession::~GameSession() {
  // Stop closes the window through the current host, so it must run before the host is
  // uninstalled; the probe and SDL members are destroyed after that.
  Stop();
  host::Install(nullptr);
}

void GameSession::Start(const std::string& folder) {
  EnterFolder(folder);
  OGLUtils::LoadWorld();
  OGLUtils::InitLightValues();
  // Set before the form is opened, since OpenMainForm passes it on.
  OGLUtils::FullScreen = base::False;
  OpenMainForm();
  mGameSetup::SetupGame();
}

void GameSession::Reload(const std::string& folder) {
  EnterFolder(folder);
  OGLUtils::LoadWorld();
  // The world's own looks, if it has them, and their textures in the
  // current context.
  world_materials::LoadMaterials();
  world_materials::CreateTextures();
}

void GameSession::Swap() { host::Current().SwapBuffers(OGLUtils::MainForm->hDC()); }

void GameSession::Frame() {
  GLDraw::RenderFrame();
  Swap();
}

void GameSession::ClearFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Swap();
}

void GameSession::Reopen() {
  // The old handle is needed here, before OpenMainForm replaces the form that holds it.
  host::Current().Close(OGLUtils::MainForm->Handle());
  OpenMainForm();
  Frame();
}

void GameSession::Stop() {
  if (OGLUtils::MainForm) {
    host::Current().Close(OGLUtils::MainForm->Handle());
    // Leaves the pointer null, so a second Stop, such as the destructor's, does nothing.
    OGLUtils::MainForm.reset();
  }
}

}  // namespace bench
