#pragma once

// Addressing and per-row kernels shared by the bitmap operations. Kernels
// take raw row pointers: the callers clip once and walk memory rows upward.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/image/bitmap.h"
#include "engine/image/blit_kernels.h"

namespace image_rows {

// A pixel's 0xRRGGBB: its three bytes plus the next one, read as one
// little-endian word. The extra byte always lies inside the section (padding,
// the next column or the next memory row; the top row of any record has at
// least the spare row above it).
inline int load_rgb(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return static_cast<int>(v & 0xFFFFFF);
}

inline void store_rgb(uint8_t* p, int colour) {
  p[0] = static_cast<uint8_t>(colour);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour >> 16);
}

// A key outside 0..0xFFFFFF (such as -1, no key) never equals a pixel.
inline bool key_can_match(int key) { return key >= 0 && key <= 0xFFFFFF; }

inline int64_t plane_bytes(int width, int height) {
  return int64_t{width} * (int64_t{height} + 1) + 1;
}

// s + ((d - s) * t >> 8) with an arithmetic shift (rounding toward minus
// infinity). As s is whole, that equals (s * (256 - t) + d * t) >> 8, whose
// terms are never negative, for t from 0 to 256.
inline int blend(int s, int d, int t) { return (s * (256 - t) + d * t) >> 8; }

// A pixel's channels in 16-bit lanes (blue bits 0-15, green 16-31, red
// 32-47), so that one multiply weighs all three: a weighted sum whose weights
// add up to at most 256 stays below 65536 in every lane.
constexpr uint64_t kLaneMask = 0x00FF00FF00FF00FFull;

inline uint64_t to_lanes(const uint8_t* p) {
  return p[0] | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 32;
}

inline void store_lanes(uint8_t* d, uint64_t v) {
  d[0] = static_cast<uint8_t>(v);
  d[1] = static_cast<uint8_t>(v >> 16);
  d[2] = static_cast<uint8_t>(v >> 32);
}

// blend() in every lane at once.
inline uint64_t blend_lanes(uint64_t s, uint64_t d, int t) {
  return ((s * static_cast<uint64_t>(256 - t) + d * static_cast<uint64_t>(t)) >> 8) & kLaneMask;
}

// Image pixel (x, y) of a record, y = 0 being the top row.
inline uint8_t* pixel_at(const OBitmapData& data, int x, int y) {
  const DibSection& section = *data.m_Section;
  const ptrdiff_t row = ptrdiff_t{data.m_Height} - 1 - y + data.m_PlaceY;
  return section.m_Bits + row * section.m_Stride + 3 * (ptrdiff_t{data.m_PlaceX} + x);
}

inline const uint8_t* plane_at(const OBitmapData& data, int x, int y) {
  const ptrdiff_t row = ptrdiff_t{data.m_Height} - 1 - y;
  return data.m_Plane.get() + row * data.m_Width + x;
}

// The blit rows (copy_keyed_row, blend_keyed_row, silhouette_keyed_row,
// plane_row, bilinear_row) are declared with their vector versions in
// blit_kernels.h.
void alpha_from_pair_row(uint8_t* black, const uint8_t* white, uint8_t* plane, int n);
void smooth_row(uint8_t* d, const uint8_t* below, const uint8_t* above, int n);

}  // namespace image_rows
