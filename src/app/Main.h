// Start-up, the frame loop and the fullscreen toggle.
#pragma once

#include <memory>

#include "base/values.h"

class frmMain;

namespace OGLUtils {

extern base::Bool16 FullScreen;
extern std::unique_ptr<frmMain> MainForm;

// Runs the walk-through and ends the process; never returns.
[[noreturn]] void Main();

}  // namespace OGLUtils
