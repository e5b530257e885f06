// A record of what each pass is given, for the browser tier: with the
// page's trace switched on, each pass adds the caption it starts from and
// the key and pointer events it is about to hear, as the game hears them
// (key codes, client coordinates). The desktop's game code replayed on the
// same record must read out the same captions.
#pragma once

namespace host::sdl {

// Called as a pass begins, with its events waiting in SDL's queue.
void TracePass();

}  // namespace host::sdl
