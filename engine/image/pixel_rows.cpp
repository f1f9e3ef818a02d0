/*
 * Row kernels over three-byte pixels: keyed copies, blends and fills, drawing through a plane of
 * transparency levels, bilinear sampling, splitting a black and white pair into colour and plane,
 * and smoothing. A level of 0 shows the source alone, and higher levels let more of the
 * destination through. The blends share one rounding rule, whether they work byte by byte or in
 * lanes.
 */
#include "engine/image/pixel_rows.h"

#include <algorithm>
#include <cstdlib>

namespace image_rows {

void copy_keyed_row(uint8_t* d, const uint8_t* s, int n, int key) {
  // Without a possible match the row moves as one block, and memmove lets source and destination
  // overlap.
  if (!key_can_match(key)) {
    std::memmove(d, s, 3 * static_cast<size_t>(n));
    return;
  }
  for (int i = 0; i < n; ++i, d += 3, s += 3) {
    if (load_rgb(s) == key) continue;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
}

// At level 64, a source byte of 200 over 100 becomes (200 * 192 + 100 * 64) >> 8 = 175.
void blend_keyed_row(uint8_t* d, const uint8_t* s, int n, int key, int level) {
  for (int i = 0; i < n; ++i, d += 3, s += 3) {
    if (load_rgb(s) == key) continue;
    d[0] = static_cast<uint8_t>(blend(s[0], d[0], level));
    d[1] = static_cast<uint8_t>(blend(s[1], d[1], level));
    d[2] = static_cast<uint8_t>(blend(s[2], d[2], level));
  }
}

void silhouette_keyed_row(uint8_t* d, const uint8_t* s, int n, int key, int fill) {
  for (int i = 0; i < n; ++i, d += 3, s += 3) {
    if (load_rgb(s) != key) store_rgb(d, fill);
  }
}

void plane_row(uint8_t* d, const uint8_t* s, const uint8_t* plane, int n, int transparency) {
  for (int i = 0; i < n; ++i, d += 3, s += 3) {
    // The row's transparency adds to the pixel's own: 200 + 60 = 260 leaves the destination
    // untouched, as does any sum from 255 up or below 0.
    const int t = plane[i] + transparency;
    if (t == 0) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else if (t > 0 && t < 255) {
      d[0] = static_cast<uint8_t>(blend(s[0], d[0], t));
      d[1] = static_cast<uint8_t>(blend(s[1], d[1], t));
      d[2] = static_cast<uint8_t>(blend(s[2], d[2], t));
    }
  }
}

namespace {

// A pixel's lanes with its plane level in the fourth lane.
inline uint64_t sample(const uint8_t* pixel, const uint8_t* level) {
  return to_lanes(pixel) | uint64_t{*level} << 48;
}

// P and its right neighbour R, U and UR one image row above them.
inline void bilinear_pixel(uint8_t* d, uint64_t p, uint64_t r, uint64_t u, uint64_t ur,
                           BilinearWeights w, int transparency) {
  // The plane level is weighed by the same multiplies as the colours: levels 0, 0, 255 and 255 at
  // weights of 64 each mix to 127.
  const uint64_t sum = p * static_cast<uint64_t>(w.p) + r * static_cast<uint64_t>(w.r) +
                       u * static_cast<uint64_t>(w.u) + ur * static_cast<uint64_t>(w.ur);
  const uint64_t mixed = (sum >> 8) & kLaneMask;
  const int t = static_cast<int>(mixed >> 48) + transparency;
  if (t >= 255 || t < 0) return;
  const uint64_t colour = mixed & 0x0000FFFFFFFFFFFFull;
  store_lanes(d, t == 0 ? colour : blend_lanes(colour, to_lanes(d), t));
}

}  // namespace

// Each pixel's right neighbours are the next pixel's own samples: carry them.
void bilinear_row(uint8_t* d, const uint8_t* s, const uint8_t* plane, int n, bool edge,
                  ptrdiff_t stride, ptrdiff_t plane_stride, BilinearWeights w, int transparency) {
  // The first samples are read before the loop, so an empty row must leave here.
  if (n <= 0) return;
  uint64_t p = sample(s, plane);
  uint64_t u = sample(s + stride, plane + plane_stride);
  // Without edge, the last pixel reads one column past n in both image and plane. With it, that
  // pixel stands in for its own missing neighbour.
  const int inner = edge ? n - 1 : n;
  for (int i = 0; i < inner; ++i) {
    const uint64_t r = sample(s + 3 * (i + 1), plane + i + 1);
    const uint64_t ur = sample(s + 3 * (i + 1) + stride, plane + i + 1 + plane_stride);
    bilinear_pixel(d + 3 * i, p, r, u, ur, w, transparency);
    p = r;
    u = ur;
  }
  if (edge) bilinear_pixel(d + 3 * (n - 1), p, p, u, u, w, transparency);
}

// Going from black to white raises a channel by the pixel's transparency, and the smallest of the
// three differences is taken. A channel of 60 over black and 162 over white gives 102, and the
// colour is restored as 60 * 255 / 153 = 100.
void alpha_from_pair_row(uint8_t* black, const uint8_t* white, uint8_t* plane, int n) {
  for (int i = 0; i < n; ++i, black += 3, white += 3) {
    const int t = std::min({std::abs(white[0] - black[0]), std::abs(white[1] - black[1]),
                            std::abs(white[2] - black[2])});
    plane[i] = static_cast<uint8_t>(t);
    // An opaque pixel needs no scaling, and 255 would divide by zero.
    if (t <= 0 || t >= 255) continue;
    // Un-premultiplying a pixel that is brighter over black than its
    // coverage allows (noise in the pair) must saturate, not wrap.
    for (int c = 0; c < 3; ++c) black[c] = static_cast<uint8_t>(std::min(black[c] * 255 / (255 - t), 255));
  }
}

// Reads n + 1 pixels of both rows. Byte i is not read again once written, so d may be one of them.
void smooth_row(uint8_t* d, const uint8_t* below, const uint8_t* above, int n) {
  for (int i = 0; i < 3 * n; ++i) {
    d[i] = static_cast<uint8_t>((below[i] + below[i + 3] + above[i] + above[i + 3]) >> 2);
  }
}

}  // namespace image_rows
