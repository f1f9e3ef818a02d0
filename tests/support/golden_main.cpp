// The entry of a test program with golden pictures: GoogleTest's options,
// --update-goldens, which rewrites the golden pictures in the source tree
// instead of comparing with them, and --review-pictures, which makes the
// program's pictures for review (golden::add_review) and nothing else. Compiled into each such program with
// its own VORLIX_GOLDEN_DIR and VORLIX_OUTPUT_DIR.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/golden.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  golden::set_dirs(VORLIX_GOLDEN_DIR, VORLIX_OUTPUT_DIR);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update-goldens") == 0) golden::set_update(true);
    if (std::strcmp(argv[i], "--review-pictures") == 0) golden::register_reviews();
  }
  return RUN_ALL_TESTS();
}
