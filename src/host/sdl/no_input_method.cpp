#include "host/sdl/no_input_method.h"

#include <cstdlib>

namespace host::sdl {

#ifndef _WIN32
namespace {

constexpr const char* kVariable = "XMODIFIERS";
// A server name no input method registers. "none" would not do: it asks
// for Xlib's built-in method, the one that reads the Compose table.
constexpr const char* kNoServer = "@im=quorvale-keys-only";

}  // namespace

NoInputMethod::NoInputMethod() {
  if (const char* v = std::getenv(kVariable)) saved_ = v;
  setenv(kVariable, kNoServer, 1);
}

NoInputMethod::~NoInputMethod() {
  if (saved_)
    setenv(kVariable, saved_->c_str(), 1);
  else
    unsetenv(kVariable);
}
#else
// No X11 there.
NoInputMethod::NoInputMethod() = default;
NoInputMethod::~NoInputMethod() = default;
#endif

}  // namespace host::sdl
