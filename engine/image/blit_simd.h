#pragma once

// The bodies of the vector kernels, written once and built by each of the
// blit_simd_*.cpp files for its own instruction set: the preprocessor's
// __SSSE3__, __SSE4_1__ and __AVX2__ say which instructions a body may use.
// Everything here has internal linkage, so that a function built for a wide
// set can never stand in for another file's copy; nothing from the standard
// library's templates is used for the same reason.
//
// A block is 16 pixels, 48 bytes: three 16-byte registers, the same three
// byte positions of the blue-green-red cycle in every block. A pixel is
// tested against the key as one 32-bit word with its top byte cleared, so
// a key outside 0..0xFFFFFF never matches, as in the plain loops. No load
// or store reaches past a row's pixels (see each_row), so the padding after
// a row and the frames beside it in a shared section stay as they are.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/image/blit_kernels.h"

#if defined(__SSE2__)

#include <immintrin.h>

namespace {
namespace simd {

using blit_kernels::Rows;
using v128 = __m128i;

constexpr int kBlockPixels = 16;
constexpr int kBlockBytes = 3 * kBlockPixels;

inline v128 load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const v128*>(p)); }
inline void store(uint8_t* p, v128 v) { _mm_storeu_si128(reinterpret_cast<v128*>(p), v); }
inline v128 splat8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }

inline bool key_can_match(int key) { return key >= 0 && key <= 0xFFFFFF; }

// `a` where the mask is set, `b` elsewhere.
inline v128 select(v128 mask, v128 a, v128 b) {
#if defined(__SSE4_1__)
  return _mm_blendv_epi8(b, a, mask);
#else
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
#endif
}

// A 24-bit colour repeated over eight bytes, starting with its byte `phase`.
inline uint64_t repeat24(uint32_t rgb, int phase) {
  const uint64_t c = ((rgb | uint64_t{rgb} << 24) >> (8 * phase)) & 0xFFFFFF;
  return c | c << 24 | c << 48;
}

// A colour over a block, blue first: the byte at block offset i is the
// colour's byte i mod 3.
struct Pattern {
  v128 part[3];
};

inline Pattern colour_pattern(int rgb) {
  const auto c = static_cast<uint32_t>(rgb) & 0xFFFFFF;
  // Eight-byte words start at phases 0, 2, 1, 0, 2, 1.
  const auto w0 = static_cast<long long>(repeat24(c, 0));
  const auto w1 = static_cast<long long>(repeat24(c, 2));
  const auto w2 = static_cast<long long>(repeat24(c, 1));
  return {{_mm_set_epi64x(w1, w0), _mm_set_epi64x(w0, w2), _mm_set_epi64x(w2, w1)}};
}

// --- the key test: 0xFF in every byte of a pixel that equals the key ------------

#if defined(__SSSE3__)

struct Key {
  v128 word;  // the key in every 32-bit lane; all ones (no pixel) without one
};

inline Key make_key(int key) { return {_mm_set1_epi32(key_can_match(key) ? key : -1)}; }

// Which pixel of the block each byte of register `part` belongs to.
inline v128 pixel_of_byte(int part) {
  switch (part) {
    case 0: return _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    case 1: return _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    default: return _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  }
}

// One byte per pixel (0x00 or 0xFF) to the three bytes of each pixel.
inline void spread_pixels(v128 per_pixel, v128 out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = _mm_shuffle_epi8(per_pixel, pixel_of_byte(j));
}

// Four pixels to 32-bit words with their top bytes zero: those starting at
// byte 0 of the register, or with `high`, at byte 4.
inline v128 pixel_words(v128 x, bool high) {
  return _mm_shuffle_epi8(x, high ? _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1)
                                  : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
}

inline void key_masks(const uint8_t* s, const Key& key, v128 out[3]) {
  // Pixels 0-3 start at byte 0, 4-7 at 12, 8-11 at 24 and 12-15 at 36,
  // which is byte 4 of the block's last register.
  const v128 a = _mm_cmpeq_epi32(pixel_words(load(s), false), key.word);
  const v128 b = _mm_cmpeq_epi32(pixel_words(load(s + 12), false), key.word);
  const v128 c = _mm_cmpeq_epi32(pixel_words(load(s + 24), false), key.word);
  const v128 e = _mm_cmpeq_epi32(pixel_words(load(s + 32), true), key.word);
  spread_pixels(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e)), out);
}

#else  // SSE2 only: bytes compared one by one, pixels put together as bits

struct Key {
  Pattern bytes;
  bool none;  // no key: nothing matches
};

inline Key make_key(int key) { return {colour_pattern(key), !key_can_match(key)}; }

// 0xFF in byte i of entry b where bit i of b is set: a table beats
// spreading the bits with shifts and compares.
struct ByteMasks {
  uint64_t of[256];
};

constexpr ByteMasks make_byte_masks() {
  ByteMasks m{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      if (b & (1 << i)) m.of[b] |= uint64_t{0xFF} << (8 * i);
    }
  }
  return m;
}

constexpr ByteMasks kByteMasks = make_byte_masks();

// Bit i of `bits` (0..47) to 0xFF or 0x00 in byte i of the block.
inline void bytes_from_bits(uint64_t bits, v128 out[3]) {
  for (int j = 0; j < 3; ++j) {
    const auto low = static_cast<long long>(kByteMasks.of[(bits >> (16 * j)) & 0xFF]);
    const auto high = static_cast<long long>(kByteMasks.of[(bits >> (16 * j + 8)) & 0xFF]);
    out[j] = _mm_set_epi64x(high, low);
  }
}

inline void key_masks(const uint8_t* s, const Key& key, v128 out[3]) {
  if (key.none) {
    out[0] = out[1] = out[2] = _mm_setzero_si128();
    return;
  }
  uint64_t equal = 0;
  for (int j = 0; j < 3; ++j) {
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(s + 16 * j), key.bytes.part[j])));
    equal |= uint64_t{bits} << (16 * j);
  }
  // A pixel matches when its three bytes do; its first byte's bit says so,
  // and times 7 copies it onto the other two (the bits are 3 apart).
  const uint64_t first = equal & (equal >> 1) & (equal >> 2) & 0x249249249249ull;
  bytes_from_bits(first * 7, out);
}

#endif

// --- 32 pixels at once --------------------------------------------------------------

#if defined(__AVX2__)

#define VORLIX_SIMD_WIDE 1

using v256 = __m256i;

inline v256 load256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const v256*>(p)); }
inline void store256(uint8_t* p, v256 v) { _mm256_storeu_si256(reinterpret_cast<v256*>(p), v); }

inline v256 both_lanes(v128 low, v128 high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); }

// The key masks of 32 pixels, 96 bytes.
inline void key_masks_wide(const uint8_t* s, const Key& key, v256 out[3]) {
  const v256 word = _mm256_broadcastsi128_si256(key.word);
  const v256 to_words = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5, -1,
                                         6, 7, 8, -1, 9, 10, 11, -1);
  // Eight pixels (24 bytes) each: bytes 0-11 to the low lane, 12-23 to the
  // high one. The last eight take the last 32 bytes, from byte 8 on.
  const v256 from_start = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
  const v256 from_byte8 = _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0);
  v256 eq[4];
  for (int q = 0; q < 3; ++q) {
    const v256 words = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(load256(s + 24 * q), from_start), to_words);
    eq[q] = _mm256_cmpeq_epi32(words, word);
  }
  eq[3] =
      _mm256_cmpeq_epi32(_mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(load256(s + 64), from_byte8), to_words), word);
  // Lane 0 now holds pixels 0-3, 8-11, 16-19, 24-27 and lane 1 the others:
  // put them in order, 0-15 in lane 0 and 16-31 in lane 1.
  const v256 packed = _mm256_packs_epi16(_mm256_packs_epi32(eq[0], eq[1]), _mm256_packs_epi32(eq[2], eq[3]));
  const v256 pixels = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  const v256 first16 = _mm256_permute2x128_si256(pixels, pixels, 0x00);
  const v256 last16 = _mm256_permute2x128_si256(pixels, pixels, 0x11);
  out[0] = _mm256_shuffle_epi8(first16, both_lanes(pixel_of_byte(0), pixel_of_byte(1)));
  out[1] = _mm256_shuffle_epi8(pixels, both_lanes(pixel_of_byte(2), pixel_of_byte(0)));
  out[2] = _mm256_shuffle_epi8(last16, both_lanes(pixel_of_byte(1), pixel_of_byte(2)));
}

#endif

// --- 16-bit arithmetic over 16 bytes ------------------------------------------------

#if defined(__AVX2__)

struct Wide {
  __m256i v;
};

inline Wide widen(v128 x) { return {_mm256_cvtepu8_epi16(x)}; }
inline v128 narrow(Wide w) { return _mm_packus_epi16(_mm256_castsi256_si128(w.v), _mm256_extracti128_si256(w.v, 1)); }
inline Wide splat16(int v) { return {_mm256_set1_epi16(static_cast<short>(v))}; }
inline Wide operator+(Wide a, Wide b) { return {_mm256_add_epi16(a.v, b.v)}; }
inline Wide operator-(Wide a, Wide b) { return {_mm256_sub_epi16(a.v, b.v)}; }
inline Wide operator*(Wide a, Wide b) { return {_mm256_mullo_epi16(a.v, b.v)}; }
inline Wide shift_up8(Wide a) { return {_mm256_slli_epi16(a.v, 8)}; }
inline Wide shift_down8(Wide a) { return {_mm256_srli_epi16(a.v, 8)}; }

#else

struct Wide {
  v128 lo, hi;
};

inline Wide widen(v128 x) {
  const v128 zero = _mm_setzero_si128();
  return {_mm_unpacklo_epi8(x, zero), _mm_unpackhi_epi8(x, zero)};
}
inline v128 narrow(Wide w) { return _mm_packus_epi16(w.lo, w.hi); }
inline Wide splat16(int v) {
  const v128 x = _mm_set1_epi16(static_cast<short>(v));
  return {x, x};
}
inline Wide operator+(Wide a, Wide b) { return {_mm_add_epi16(a.lo, b.lo), _mm_add_epi16(a.hi, b.hi)}; }
inline Wide operator-(Wide a, Wide b) { return {_mm_sub_epi16(a.lo, b.lo), _mm_sub_epi16(a.hi, b.hi)}; }
inline Wide operator*(Wide a, Wide b) { return {_mm_mullo_epi16(a.lo, b.lo), _mm_mullo_epi16(a.hi, b.hi)}; }
inline Wide shift_up8(Wide a) { return {_mm_slli_epi16(a.lo, 8), _mm_slli_epi16(a.hi, 8)}; }
inline Wide shift_down8(Wide a) { return {_mm_srli_epi16(a.lo, 8), _mm_srli_epi16(a.hi, 8)}; }

#endif

// (s * (256 - t) + d * t) >> 8, which is s + ((d - s) * t >> 8) with the
// shift rounding toward minus infinity. The exact sum lies in 0..65280, so
// working modulo 2^16 as s * 256 + (d - s) * t gives it exactly.
inline Wide blend_wide(Wide s, Wide d, Wide t) { return shift_down8(shift_up8(s) + (d - s) * t); }

inline v128 blend_bytes(v128 s, v128 d, Wide t) { return narrow(blend_wide(widen(s), widen(d), t)); }

// --- rows ---------------------------------------------------------------------------

// A block's result, held until it is stored.
struct Result {
  v128 part[3];
};

inline void store(uint8_t* d, const Result& r) {
  for (int j = 0; j < 3; ++j) store(d + 16 * j, r.part[j]);
}

// Every pixel's result depends on its own source, destination and plane
// bytes alone. So a row whose width is not a whole number of blocks ends
// with a block that overlaps the one before it: computed from the
// untouched destination before the row's other blocks, stored after them.
// A row narrower than a block goes through zeroed buffers instead (only
// its own bytes come back).
//
// kernel.compute(d, s, p, result) works out one block, p being the plane
// bytes (where the kernel reads them); kernel.wide(d, s), where there is
// one, stores 32 pixels.
template <class Kernel>
void each_row(const Rows& rows, const Kernel& kernel) {
  const int n = rows.width;
  if (n <= 0) return;
  uint8_t* d = rows.dst;
  const uint8_t* s = rows.src;
  const uint8_t* p = rows.plane;
  const bool overlap = n > kBlockPixels && n % kBlockPixels != 0;
  const int last = n - kBlockPixels;
  for (int r = 0; r < rows.height; ++r, d += rows.dst_stride, s += rows.src_stride) {
    if (n < kBlockPixels) {
      uint8_t sbuf[kBlockBytes] = {}, dbuf[kBlockBytes] = {}, pbuf[kBlockPixels] = {};
      const auto bytes = static_cast<size_t>(3 * n);
      std::memcpy(sbuf, s, bytes);
      std::memcpy(dbuf, d, bytes);
      if (p) std::memcpy(pbuf, p, static_cast<size_t>(n));
      Result out;
      kernel.compute(dbuf, sbuf, pbuf, out);
      store(dbuf, out);
      std::memcpy(d, dbuf, bytes);
    } else {
      Result end{};
      if (overlap) kernel.compute(d + 3 * last, s + 3 * last, p ? p + last : nullptr, end);
      int i = 0;
#if defined(VORLIX_SIMD_WIDE)
      for (; i + 2 * kBlockPixels <= n; i += 2 * kBlockPixels) kernel.wide(d + 3 * i, s + 3 * i, p ? p + i : nullptr);
#endif
      for (; i + kBlockPixels <= n; i += kBlockPixels) {
        Result out;
        kernel.compute(d + 3 * i, s + 3 * i, p ? p + i : nullptr, out);
        store(d + 3 * i, out);
      }
      if (overlap) store(d + 3 * last, end);
    }
    if (p) p += rows.plane_stride;
  }
}

struct CopyKeyed {
  Key key;
  void compute(const uint8_t* d, const uint8_t* s, const uint8_t*, Result& out) const {
    v128 keyed[3];
    key_masks(s, key, keyed);
    for (int j = 0; j < 3; ++j) out.part[j] = select(keyed[j], load(d + 16 * j), load(s + 16 * j));
  }
#if defined(VORLIX_SIMD_WIDE)
  void wide(uint8_t* d, const uint8_t* s, const uint8_t*) const {
    v256 keyed[3];
    key_masks_wide(s, key, keyed);
    for (int j = 0; j < 3; ++j) {
      store256(d + 32 * j, _mm256_blendv_epi8(load256(s + 32 * j), load256(d + 32 * j), keyed[j]));
    }
  }
#endif
};

struct BlendKeyed {
  Key key;
  Wide level;
  void compute(const uint8_t* d, const uint8_t* s, const uint8_t*, Result& out) const {
    v128 keyed[3];
    key_masks(s, key, keyed);
    for (int j = 0; j < 3; ++j) {
      const v128 dv = load(d + 16 * j);
      out.part[j] = select(keyed[j], dv, blend_bytes(load(s + 16 * j), dv, level));
    }
  }
#if defined(VORLIX_SIMD_WIDE)
  void wide(uint8_t* d, const uint8_t* s, const uint8_t*) const {
    v256 keyed[3];
    key_masks_wide(s, key, keyed);
    for (int j = 0; j < 3; ++j) {
      const v256 dv = load256(d + 32 * j), sv = load256(s + 32 * j);
      const v256 mixed =
          both_lanes(blend_bytes(_mm256_castsi256_si128(sv), _mm256_castsi256_si128(dv), level),
                     blend_bytes(_mm256_extracti128_si256(sv, 1), _mm256_extracti128_si256(dv, 1), level));
      store256(d + 32 * j, _mm256_blendv_epi8(mixed, dv, keyed[j]));
    }
  }
#endif
};

struct SilhouetteKeyed {
  Key key;
  Pattern colour;
  void compute(const uint8_t* d, const uint8_t* s, const uint8_t*, Result& out) const {
    v128 keyed[3];
    key_masks(s, key, keyed);
    for (int j = 0; j < 3; ++j) out.part[j] = select(keyed[j], load(d + 16 * j), colour.part[j]);
  }
#if defined(VORLIX_SIMD_WIDE)
  void wide(uint8_t* d, const uint8_t* s, const uint8_t*) const {
    v256 keyed[3];
    key_masks_wide(s, key, keyed);
    // The 96 bytes start at phase 0 like a block: the 16-byte parts follow
    // the block's three twice over.
    const v256 fill[3] = {both_lanes(colour.part[0], colour.part[1]), both_lanes(colour.part[2], colour.part[0]),
                          both_lanes(colour.part[1], colour.part[2])};
    for (int j = 0; j < 3; ++j) store256(d + 32 * j, _mm256_blendv_epi8(fill[j], load256(d + 32 * j), keyed[j]));
  }
#endif
};

void copy_keyed(const Rows& rows, int key) {
  if (!key_can_match(key)) {
    uint8_t* d = rows.dst;
    const uint8_t* s = rows.src;
    for (int r = 0; r < rows.height; ++r, d += rows.dst_stride, s += rows.src_stride) {
      std::memcpy(d, s, 3 * static_cast<size_t>(rows.width));
    }
    return;
  }
  each_row(rows, CopyKeyed{make_key(key)});
}

void blend_keyed(const Rows& rows, int key, int level) { each_row(rows, BlendKeyed{make_key(key), splat16(level)}); }

void silhouette_keyed(const Rows& rows, int key, int fill) {
  each_row(rows, SilhouetteKeyed{make_key(key), colour_pattern(fill)});
}

#if defined(__SSSE3__)

// Per-pixel levels p + transparency for 16 plane bytes: the level where it
// lies in 0..254, and a mask of the pixels it leaves alone (255 and above,
// or below 0). The transparency lies in -255..254.
struct Levels {
  v128 level, leave;
};

struct LevelMath {
  v128 add, below, below_minus_1;
  bool negative;
};

inline LevelMath level_math(int transparency) {
  const int below = transparency < 0 ? -transparency : 0;
  return {splat8(transparency > 0 ? transparency : 0), splat8(below), splat8(below - 1), transparency < 0};
}

inline Levels pixel_levels(v128 p, const LevelMath& m) {
  if (!m.negative) {
    const v128 t = _mm_adds_epu8(p, m.add);
    return {t, _mm_cmpeq_epi8(t, splat8(255))};
  }
  return {_mm_subs_epu8(p, m.below), _mm_cmpeq_epi8(_mm_min_epu8(p, m.below_minus_1), p)};
}

// Blends a block's three registers by the pixel levels; the pixels to leave
// keep the destination. `colour(j)` gives the source's register j.
template <class Colour>
inline void blend_block(const uint8_t* d, const Levels& levels, Colour colour, Result& out) {
  v128 level[3], leave[3];
  spread_pixels(levels.level, level);
  spread_pixels(levels.leave, leave);
  for (int j = 0; j < 3; ++j) {
    const v128 dv = load(d + 16 * j);
    out.part[j] = select(leave[j], dv, narrow(blend_wide(colour(j), widen(dv), widen(level[j]))));
  }
}

// Levels at or above 255 and below 0 leave everything.
inline bool leaves_all(int transparency) { return transparency >= 255 || transparency < -255; }

struct PlaneLevels {
  LevelMath math;
  void compute(const uint8_t* d, const uint8_t* s, const uint8_t* p, Result& out) const {
    blend_block(
        d, pixel_levels(load(p), math), [s](int j) { return widen(load(s + 16 * j)); }, out);
  }
#if defined(VORLIX_SIMD_WIDE)
  void wide(uint8_t* d, const uint8_t* s, const uint8_t* p) const {
    for (int half = 0; half < 2; ++half) {
      Result out;
      compute(d + kBlockBytes * half, s + kBlockBytes * half, p + kBlockPixels * half, out);
      store(d + kBlockBytes * half, out);
    }
  }
#endif
};

void plane(const Rows& rows, int transparency) {
  if (leaves_all(transparency)) return;
  each_row(rows, PlaneLevels{level_math(transparency)});
}

// Weighted sum of the 16 bytes at `at`, their right neighbours (`right`
// bytes on) and the two rows above (`up` bytes on), shifted down by 8.
// The weights add up to at most 256, so no lane overflows.
struct Weights {
  Wide p, r, u, ur;
};

inline Wide mix(const uint8_t* at, ptrdiff_t right, ptrdiff_t up, const Weights& w) {
  const Wide sum = widen(load(at)) * w.p + widen(load(at + right)) * w.r + widen(load(at + up)) * w.u +
                   widen(load(at + up + right)) * w.ur;
  return shift_down8(sum);
}

// A block reads the pixel after its last one as well: the blocks cover all
// pixels but the last, the last of them overlapping the one before (as in
// each_row), and the row's last pixel takes the plain loop, which repeats
// the edge pixel at the edge. Rows of 16 pixels or fewer take it whole.
void bilinear(const Rows& rows, bool edge, image_rows::BilinearWeights w, int transparency) {
  const int n = rows.width;
  if (n <= 0 || leaves_all(transparency)) return;
  const Weights weights{splat16(w.p), splat16(w.r), splat16(w.u), splat16(w.ur)};
  const LevelMath math = level_math(transparency);
  const ptrdiff_t stride = rows.src_stride, plane_stride = rows.plane_stride;
  const int inner = n - 1, last = inner - kBlockPixels;
  const bool overlap = inner % kBlockPixels != 0;
  auto compute = [&](const uint8_t* d, const uint8_t* s, const uint8_t* p, Result& out) {
    const Levels levels = pixel_levels(narrow(mix(p, 1, plane_stride, weights)), math);
    blend_block(
        d, levels, [s, stride, &weights](int j) { return mix(s + 16 * j, 3, stride, weights); }, out);
  };
  uint8_t* d = rows.dst;
  const uint8_t* s = rows.src;
  const uint8_t* p = rows.plane;
  for (int r = 0; r < rows.height; ++r, d += rows.dst_stride, s += stride, p += plane_stride) {
    int i = 0;
    if (inner >= kBlockPixels) {
      Result end{};
      if (overlap) compute(d + 3 * last, s + 3 * last, p + last, end);
      for (; i + kBlockPixels <= inner; i += kBlockPixels) {
        Result out;
        compute(d + 3 * i, s + 3 * i, p + i, out);
        store(d + 3 * i, out);
      }
      if (overlap) store(d + 3 * last, end);
      i = inner;
    }
    image_rows::bilinear_row(d + 3 * i, s + 3 * i, p + i, n - i, edge, stride, plane_stride, w, transparency);
  }
}

#endif  // __SSSE3__

}  // namespace simd
}  // namespace

#endif  // __SSE2__
