// Libraries that do not check every allocation (Mesa's software renderer,
// fontconfig's parser) can fault instead of failing when a tight limit on
// the address space (`ulimit -v`) is reached. A call made through
// CallWithinMemory() that faults on its own thread while such a limit is
// set returns false instead, so that the program can say the memory
// allowed ran out and end as after any run-time error. Without a limit a
// fault is a real fault and crashes as before, as does a fault on a
// thread that is not in such a call.
#pragma once

#include <string>

namespace host {

// Runs call(arg). False when it faulted (SIGSEGV or SIGBUS on this thread)
// under an address-space or data limit; `why` then names `what` and the
// limit. The library is left as the fault left it: call nothing of it
// again. An abort on this thread in the call (glibc's on a corrupt heap,
// LLVM's when memory runs out) ends the process there and then with
// status 1 and the run-time error on standard error, since nothing that
// allocates may run after it.
bool CallWithinMemory(const char* what, void (*call)(void* arg), void* arg, std::string* why);

template <class Call>
bool CallWithinMemory(const char* what, Call& call, std::string* why) {
  return CallWithinMemory(what, [](void* c) { (*static_cast<Call*>(c))(); }, &call, why);
}

// Whether a call has faulted: the process's end then leaves the libraries
// be, since they may hold their own locks.
bool CallFaulted();

}  // namespace host
