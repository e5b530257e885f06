// SIGTERM, SIGINT and SIGHUP: a request to end the program, honoured at
// the next moment the program can restore the display and leave.
//
// The handler does only what is safe in a handler: it records the signal
// and writes one byte to a pipe, so that a helper waiting on WakeFd() (the
// one that closes an open message box) wakes at once, and a read of a data
// file blocked in the kernel returns early (the handler is installed
// without SA_RESTART). The event pump, the message box and the file readers
// ask EndRequested() and then end the process with kEndedBySignalStatus.
#pragma once

namespace host {

// A run the user ends by a signal ends as a run ended by closing the window.
inline constexpr int kEndedBySignalStatus = 0;

// Installs the handlers. Called once, before any display is opened.
void CatchEndSignals();

// The signal that asked the program to end, or 0 while none has.
int EndRequested();

// A descriptor that becomes readable once a signal has asked; -1 before
// CatchEndSignals.
int WakeFd();

// Forgets a request (for tests that send themselves a signal).
void ForgetEndRequest();

// Ends the process through the installed host when a signal has asked:
// the display mode is restored and nothing else runs.
void EndIfRequested();

// While one is alive, the processes forked to show a message box go with
// the program. SDL shows a box from a child process of its own (or runs
// zenity) and waits for it, deaf to signals; a child that cannot draw, or
// a box nobody answers, would hold the program for ever. So a signal that
// asks the program to end kills the box's children, and one forked after
// the request ends at once.
//
// Where so few file descriptors are left that neither a box of its own
// process nor a helper to close it can be had, a signal ends the program
// at once from its handler, with `endStatus`.
class BoxChildren {
 public:
  explicit BoxChildren(int endStatus = kEndedBySignalStatus);
  ~BoxChildren();
  BoxChildren(const BoxChildren&) = delete;
  BoxChildren& operator=(const BoxChildren&) = delete;
};

// The descriptors a box needs beside those already open: SDL's pipe to its
// box's process, and the X11 watch's own connection and pipe, with one to
// spare.
inline constexpr int kBoxDescriptors = 6;

// Kills the box children known so far once a signal has asked the program
// to end. Safe in a signal handler; a helper beside the box calls it too,
// for a child forked just as the signal came.
void EndBoxChildren();

}  // namespace host
