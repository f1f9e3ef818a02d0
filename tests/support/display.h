#pragma once

// Tests that need a display skip without one when run by hand; where the
// environment says a display is there to be had (VORLIX_REQUIRE_DISPLAY=1,
// as scripts/test sets it), the same want fails them: a suite that skips
// everything must not pass for a tested one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test_display {

inline bool required() {
  const char* value = std::getenv("VORLIX_REQUIRE_DISPLAY");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace test_display

// Ends the test: a failure when a display is required, else a skip.
#define VORLIX_NO_DISPLAY(why)                                                      \
  do {                                                                              \
    if (test_display::required()) FAIL() << "no display, and one is required: " << why; \
    GTEST_SKIP() << "no display: " << why;                                          \
  } while (false)
