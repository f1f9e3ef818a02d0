// The widget tests' entry: GoogleTest's options, and --update-goldens,
// which rewrites the golden pictures in the source tree instead of
// comparing with them.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/widgets/golden.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update-goldens") == 0) golden::set_update(true);
  }
  return RUN_ALL_TESTS();
}
