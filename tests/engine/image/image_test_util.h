#pragma once

// Pixel access for the image tests, written from the memory layout alone
// (bottom-up rows, blue-green-red bytes) so that the tests do not lean on
// the code they check.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/bitmap.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

namespace image_test {

using test_pixels::at;
using test_pixels::get;
using test_pixels::put;

using test_pixels::Image;
using test_pixels::paint;
using test_pixels::read;
using test_pixels::plane;

inline void fill_plane(const OBitmap& b, uint8_t level) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) plane(b, x, y) = level;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::reset(); }
};

}  // namespace image_test
