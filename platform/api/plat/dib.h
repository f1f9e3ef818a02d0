#pragma once

// 24-bit device-independent pixel memory, laid out the way a bottom-up DIB
// section is: `rows` = height + 1 rows (the top one is a spare row), memory
// row 0 at the bottom, each row padded to a multiple of 4 bytes, pixels
// stored blue, green, red.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace plat {

// Section memory comes from calloc (see allocate_dib_24).
struct FreeDibBytes {
  void operator()(uint8_t* bytes) const { std::free(bytes); }
};

struct DibMemory {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int rows = 0;      // height + 1
  int stride = 0;    // bytes per row
  size_t size = 0;   // rows * stride; guard bytes follow and are not counted
  std::unique_ptr<uint8_t[], FreeDibBytes> storage;
};

// Sizes above this are refused: far more than any picture the game shows, and
// small enough that every offset into the memory fits an int32 safely.
constexpr int64_t kMaxDibBytes = (int64_t{1} << 31) - 1;
// Zeroed bytes after the last row, so that reads one pixel past the top-right
// corner stay inside the allocation.
constexpr size_t kDibGuardBytes = 16;

constexpr int64_t dib_stride(int64_t width) { return ((width * 24 + 31) & ~int64_t{31}) / 8; }
// The pixel memory of a width x height section: its rows and the spare
// row, guard bytes not counted.
constexpr int64_t dib_bytes(int64_t width, int64_t height) { return (height + 1) * dib_stride(width); }

// Zeroed memory for a width x height section, or nullptr when the size is not
// positive or too large. Common to both backends.
std::unique_ptr<DibMemory> allocate_dib_24(int width, int height);

// The backend's CreateDIBSection: may be made to fail in headless runs.
std::unique_ptr<DibMemory> create_dib_24(int width, int height);

// Whether a screen device context can be had (GetDC(NULL) succeeds).
bool screen_dc_available();

// Top-down device row g of the section (row 0 is the spare row).
inline uint8_t* device_row(const DibMemory& d, int g) {
  return d.bits + static_cast<ptrdiff_t>(d.height - g) * d.stride;
}

}  // namespace plat
