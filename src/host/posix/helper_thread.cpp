#include "host/posix/helper_thread.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

// Above every system's least (PTHREAD_STACK_MIN, where there is one;
// Windows rounds a reservation up to 64 KiB anyway).
constexpr std::size_t kSmallestStack = 64u << 10;

}  // namespace

HelperThread::~HelperThread() { Join(); }

void* HelperThread::Run(void* self) {
  static_cast<HelperThread*>(self)->body_();
  return nullptr;
}

bool HelperThread::Start(std::function<void()> body, std::size_t stackBytes) {
  if (started_) return false;
  body_ = std::move(body);
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, std::max(stackBytes, kSmallestStack));
  started_ = ::pthread_create(&thread_, &attributes, Run, this) == 0;
  ::pthread_attr_destroy(&attributes);
  if (!started_) body_ = nullptr;
  return started_;
}

void HelperThread::Join() {
  if (!started_) return;
  ::pthread_join(thread_, nullptr);
  started_ = false;
}

}  // namespace host
