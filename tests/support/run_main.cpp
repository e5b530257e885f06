/*
 * Runs the program's Main and turns the fake host's Ended exception into a returned status.
 */
#include "support/run_main.h"

#include "app/Main.h"
#include "support/fake_host.h"

namespace testing_support {

std::optional<int> RunMainToEnd() {
  try {
    OGLUtils::Main();
  } catch (const FakeHost::Ended& e) {
    return e.status;
  }
  return std::nullopt;
}

}  // namespace testing_support
