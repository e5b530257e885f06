// SDL's message boxes on Wayland are zenity processes that SDL starts and
// waits for.
#pragma once

namespace host::sdl {

// Ends every zenity this program started that is still running, and
// reaps it: a second's grace after SIGTERM, then SIGKILL.
void EndZenityBoxes();

}  // namespace host::sdl
