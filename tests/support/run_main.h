// Running the whole program against the host double.
#pragma once

#include <optional>

namespace testing_support {

// Runs OGLUtils::Main on the installed FakeHost until it ends the process:
// the status it ended with, or nullopt if it returned (which it must not).
std::optional<int> RunMainToEnd();

}  // namespace testing_support
