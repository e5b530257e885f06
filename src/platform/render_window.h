// Binding a GL context to the main window, and releasing it.
#pragma once

#include <cstdint>

#include "base/values.h"
#include "host/host.h"

class frmMain;

namespace OGLUtils {

extern host::HGLRC RenderContext;

base::Bool16 OpenRenderWindow(frmMain& form, std::int16_t width,
                              std::int16_t height, std::int16_t bits,
                              base::Bool16& fullScreen);
void CloseRenderWindow();

}  // namespace OGLUtils
