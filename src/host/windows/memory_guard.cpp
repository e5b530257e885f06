#include "host/posix/memory_guard.h"

namespace host {

// Windows sets no address-space limit of the kind the guard is for: the
// call is made as it is.
bool CallWithinMemory(const char*, void (*call)(void*), void* arg, std::string*) {
  call(arg);
  return true;
}

bool CallFaulted() { return false; }

}  // namespace host
