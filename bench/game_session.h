// The game brought up in this process the way Main brings it up: the
// world loaded, the light values set, a main window opened windowed with
// its context, textures and glyph lists, and the walkers set up.
#pragma once

#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "probe_host.h"

namespace bench {

class GameSession {
 public:
  // Starts SDL through the real host and installs it (behind a ProbeHost).
  // Throws when no display can be reached.
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // In `folder` (which holds data/): LoadWorld, InitLightValues, a new
  // frmMain, OpenRenderWindow windowed, SetupGame. Throws when the window
  // does not open.
  void Start(const std::string& folder);

  // Loads the world of `folder` again (the window stays).
  void Reload(const std::string& folder);

  // One pass's drawing and presenting: RenderFrame, then the swap.
  void Frame();
  // The clear and swap of a frame that draws nothing.
  void ClearFrame();
  void Swap();

  // Main's F1 steps without the mode change: close the window (its unload
  // tears the context down), a new frmMain, OpenRenderWindow, first frame.
  void Reopen();

  // Closes the window.
  void Stop();

  ProbeHost& Probe() { return *probe_; }

 private:
  host::sdl::SdlHost sdl_;
  std::unique_ptr<ProbeHost> probe_;
};

}  // namespace bench
