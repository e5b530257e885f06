// What the SDL host does for a message box from beside it, while SDL's own
// loop runs the box.
//
// On an X server with no window manager nobody hands a newly mapped window
// the focus, and SDL's box does not take it, so Return and Escape would go
// wherever the pointer happens to be: the watch gives the box the focus.
// And SDL's loop hears no signal, so when one asks the program to end, the
// watch closes the box as its frame's close button would (and ends a box
// child that never drew, see BoxChildren); the host then ends the program.
// Both work on the watch's own server connection, from a thread of its
// own, which stands still while the process forks. Off X11, or where the
// thread cannot start, the watch does nothing.
#pragma once

#include <atomic>
#include <string>

#include "host/posix/helper_thread.h"

namespace host::sdl {

class BoxWatch {
 public:
  // Watches for the box titled `title` that is about to be shown.
  explicit BoxWatch(const std::string& title);
  ~BoxWatch();
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

 private:
  std::atomic<bool> started_{false};  // the helper is running
  std::atomic<bool> done_{false};
  int stop_[2] = {-1, -1};  // written to when the box has closed
  bool installed_ = false;  // the helper's error handler is in place
  host::HelperThread helper_;
};

}  // namespace host::sdl
