#pragma once

// Pixel access for tests, written from the memory layout alone (bottom-up
// rows, blue-green-red bytes) so that the tests do not lean on the code they
// check.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/bitmap.h"

namespace test_pixels {

inline uint8_t* at(const OBitmap& b, int x, int y) {
  return b.Pixels() + static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Stride() + 3 * x;
}

inline uint32_t get(const OBitmap& b, int x, int y) {
  const uint8_t* p = at(b, x, y);
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

inline void put(const OBitmap& b, int x, int y, uint32_t rgb) {
  uint8_t* p = at(b, x, y);
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
}

// Rows of colours, top row first.
using Image = std::vector<std::vector<uint32_t>>;

inline void paint(const OBitmap& b, const Image& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) put(b, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
}

inline Image read(const OBitmap& b) {
  Image rows(b.Height(), std::vector<uint32_t>(b.Width()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) rows[y][x] = get(b, x, y);
  return rows;
}

// Plane byte of image pixel (x, y): rows bottom-up, each `width` bytes.
inline uint8_t& plane(const OBitmap& b, int x, int y) {
  return b.AlphaPlane()[static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Width() + x];
}

}  // namespace test_pixels
