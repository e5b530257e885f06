// What a test needs from the machine (a display, a tool). Where it is
// missing the test is skipped; on CI, where the test command installs and
// starts everything the tests need, it fails instead, so that a lost
// install step shows rather than hides.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

inline bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0' && std::strcmp(ci, "false") != 0 &&
         std::strcmp(ci, "0") != 0;
}

}  // namespace testing_support

// Ends the test (a statement, as GTEST_SKIP is) unless `available` holds.
#define QUORVALE_NEEDS(available, what)                                   \
  if (available) {                                                        \
  } else if (testing_support::OnCi())                                     \
    GTEST_FAIL() << what << " (on CI the test command provides it)";      \
  else                                                                    \
    GTEST_SKIP() << what
