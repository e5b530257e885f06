// The end request as a Windows event object, set once the program is asked
// to end, for waits that should end with it (the pacer's sleep).
#pragma once

namespace host::windows {

// A manual-reset event handle (a HANDLE); null before CatchEndSignals.
void* EndEvent();

}  // namespace host::windows
