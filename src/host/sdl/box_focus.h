// Keyboard focus for message boxes on an X server with no window manager.
//
// There nobody hands a newly mapped window the focus, and SDL's box does
// not take it, so Return and Escape would go wherever the pointer happens
// to be. While one of these lives, a helper on its own server connection
// waits for the box titled `title` to appear and gives it the focus. With a
// window manager (or off X11) it does nothing.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace host::sdl {

class BoxFocus {
 public:
  explicit BoxFocus(const std::string& title);
  ~BoxFocus();
  BoxFocus(const BoxFocus&) = delete;
  BoxFocus& operator=(const BoxFocus&) = delete;

 private:
  std::atomic<bool> done_{false};
  bool installed_ = false;  // the helper's error handler is in place
  std::thread helper_;
};

}  // namespace host::sdl
