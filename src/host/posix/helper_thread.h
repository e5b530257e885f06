// A thread for a small helper that waits on descriptors and makes a few
// calls: it gets a small stack of its own rather than the default, which
// is as large as the main thread's limit (often 8 MiB) and is reserved from
// the address space at once. Under a tight address-space limit that
// reservation is what fails, long before memory itself runs short.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace host {

class HelperThread {
 public:
  // Ample for waiting, polling and a few library calls.
  static constexpr std::size_t kStackBytes = 256u << 10;

  HelperThread() = default;
  ~HelperThread();  // joins a thread still running
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  // Runs `body` on the new thread. False when the thread cannot start (no
  // memory for its stack, too many threads): a helper is optional, so the
  // caller goes on without it, and `body` is not run.
  bool Start(std::function<void()> body, std::size_t stackBytes = kStackBytes);
  bool Running() const { return started_; }
  // Waits for `body` to return.
  void Join();

 private:
  static void* Run(void* self);

  std::function<void()> body_;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace host
