/*
 * Runs the blits' pixel work over whole areas and chooses which set of row loops does it. The
 * plain set walks an area one row at a time and leaves the pixels to the image_rows functions.
 * Sets for higher processor levels are offered only when the processor reports the level. The
 * blits take the current set from active(), which starts as the best one found and changes through
 * use(), or take reference() when source and destination share a section.
 */
#include "engine/image/blit_kernels.h"

namespace blit_kernels {

namespace {

// The plain loops, row by row.
template <class Row>
void each_row(const Rows& rows, Row row) {
  uint8_t* d = rows.dst;
  const uint8_t* s = rows.src;
  const uint8_t* p = rows.plane;
  for (int r = 0; r < rows.height; ++r) {
    row(d, s, p);
    d += rows.dst_stride;
    s += rows.src_stride;
    // The plane pointer is null for a source without a plane, and then stays null for every row.
    if (p) p += rows.plane_stride;
  }
}

void copy_keyed(const Rows& rows, int key) {
  each_row(rows,
           [&](uint8_t* d, const uint8_t* s, const uint8_t*) { image_rows::copy_keyed_row(d, s, rows.width, key); });
}

void blend_keyed(const Rows& rows, int key, int level) {
  each_row(rows, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
    image_rows::blend_keyed_row(d, s, rows.width, key, level);
  });
}

void silhouette_keyed(const Rows& rows, int key, int fill) {
  each_row(rows, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
    image_rows::silhouette_keyed_row(d, s, rows.width, key, fill);
  });
}

void plane(const Rows& rows, int transparency) {
  each_row(rows, [&](uint8_t* d, const uint8_t* s, const uint8_t* p) {
    image_rows::plane_row(d, s, p, rows.width, transparency);
  });
}

void bilinear(const Rows& rows, bool edge, image_rows::BilinearWeights w, int transparency) {
  each_row(rows, [&](uint8_t* d, const uint8_t* s, const uint8_t* p) {
    // Both strides go along because a sample also mixes in the row above, in pixels and plane
    // alike.
    image_rows::bilinear_row(d, s, p, rows.width, edge, rows.src_stride, rows.plane_stride, w, transparency);
  });
}

constexpr Kernels kReference{
    .name = "reference",
    .copy_keyed = copy_keyed,
    .blend_keyed = blend_keyed,
    .silhouette_keyed = silhouette_keyed,
    .plane = plane,
    .bilinear = bilinear,
};

bool processor_has(Level level) {
#if defined(__x86_64__) || defined(__i386__)
  switch (level) {
    case Level::Baseline: return true;
    case Level::Ssse3: return __builtin_cpu_supports("ssse3");
    case Level::Sse41: return __builtin_cpu_supports("sse4.1");
    case Level::Avx2:
      // Also tells whether the system saves the wide registers.
      return __builtin_cpu_supports("avx2");
  }
  return false;
#else
  return level == Level::Baseline;
#endif
}

// Asked only once the processor is known to have the level: the function
// itself is built for it.
const Kernels* built_for(Level level) {
  switch (level) {
    // Baseline falls back to the plain loops, so it never yields null; the higher levels may, and
    // for_level passes that on.
    case Level::Baseline: return sse2_kernels() ? sse2_kernels() : &kReference;
    case Level::Ssse3: return ssse3_kernels();
    case Level::Sse41: return sse41_kernels();
    case Level::Avx2: return avx2_kernels();
  }
  return nullptr;
}

const Kernels* highest() {
  // Tries the levels from the top down and skips any that yields null, so the first set found
  // wins.
  for (int i = kLevelCount - 1; i >= 0; --i) {
    if (const Kernels* set = for_level(static_cast<Level>(i))) return set;
  }
  return &kReference;
}

// Returns a reference to the pointer itself, so that use() can assign through it; the first call
// sets it to best().
const Kernels*& current() {
  static const Kernels* chosen = &best();
  return chosen;
}

}  // namespace

const Kernels& reference() { return kReference; }

const Kernels* for_level(Level level) { return processor_has(level) ? built_for(level) : nullptr; }

const Kernels& best() {
  static const Kernels* const chosen = highest();
  return *chosen;
}

const Kernels& active() { return *current(); }

// Keeps the address and makes no copy, so the set must outlive its use by later blits.
void use(const Kernels& set) { current() = &set; }

}  // namespace blit_kernels
