#pragma once

// The per-row kernels behind OBitmap::Blit and OBitmap::BlitBilinear, and
// the table that picks, once, the fastest set this processor runs. The
// plain loops (pixel_rows.cpp) are the reference every other set must match
// byte for byte; the others (blit_simd_*.cpp) are built for one instruction
// set each and used only where the processor has it.
//
// Nothing here is inline: the files built for a wider instruction set
// include this header, and an inline function emitted there could be picked
// by the linker for every caller, on processors without that set.

#include <cstddef>
#include <cstdint>

namespace image_rows {

struct BilinearWeights {
  int p, r, u, ur;
};

// Pixels that equal `key` (compared as 0xRRGGBB; a key outside 0..0xFFFFFF
// matches none) are left alone; every other pixel is copied, blended at
// `level` (1..255) or painted in `fill`.
void copy_keyed_row(uint8_t* d, const uint8_t* s, int n, int key);
void blend_keyed_row(uint8_t* d, const uint8_t* s, int n, int key, int level);
void silhouette_keyed_row(uint8_t* d, const uint8_t* s, int n, int key, int fill);
// Each pixel's level is its plane byte plus `transparency`: 0 copies,
// 1..254 blends, anything else leaves the destination.
void plane_row(uint8_t* d, const uint8_t* s, const uint8_t* plane, int n, int transparency);
// `edge`: the row's last pixel is the source's last column, whose right
// neighbour is the pixel itself.
void bilinear_row(uint8_t* d, const uint8_t* s, const uint8_t* plane, int n, bool edge, ptrdiff_t stride,
                  ptrdiff_t plane_stride, BilinearWeights w, int transparency);

}  // namespace image_rows

namespace blit_kernels {

// The rows a blit touches, bottom-most first: each next row lies one stride
// further on in memory. The plane, when the source has one, walks with the
// source. The rows of the source's row above (what the bilinear blit reads)
// are one stride further on as well.
struct Rows {
  uint8_t* dst;
  ptrdiff_t dst_stride;
  const uint8_t* src;
  ptrdiff_t src_stride;
  const uint8_t* plane;  // null without a plane
  ptrdiff_t plane_stride;
  int width;
  int height;
};

// One blit mode each, over all rows, as the row functions above would do
// it row by row. Source and destination never overlap when a set other than
// the reference runs (the blits fall back to the reference for a source
// that shares the destination's memory).
struct Kernels {
  const char* name;
  void (*copy_keyed)(const Rows& rows, int key);
  void (*blend_keyed)(const Rows& rows, int key, int level);
  void (*silhouette_keyed)(const Rows& rows, int key, int fill);
  void (*plane)(const Rows& rows, int transparency);
  void (*bilinear)(const Rows& rows, bool edge, image_rows::BilinearWeights w, int transparency);
};

// Instruction-set levels, each including the ones before it. Baseline is
// what every x86-64 processor has (SSE2); elsewhere it is the plain loops.
enum class Level { Baseline, Ssse3, Sse41, Avx2 };
constexpr int kLevelCount = 4;

// The plain loops.
const Kernels& reference();
// The set built for that level, or null when this processor (or this
// build) does not have it.
const Kernels* for_level(Level level);
// The set of the highest level this processor has.
const Kernels& best();
// The set the blits use: best() unless use() chose another.
const Kernels& active();
// Makes the blits use that set from now on (tests and benchmarks).
void use(const Kernels& set);

// The sets of the files built for one instruction set each; null where the
// build has none.
const Kernels* sse2_kernels();
const Kernels* ssse3_kernels();
const Kernels* sse41_kernels();
const Kernels* avx2_kernels();

}  // namespace blit_kernels
