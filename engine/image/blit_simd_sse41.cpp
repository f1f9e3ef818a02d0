// The blit kernels for SSE4.1 (byte blends): built for that instruction
// set, called only where the processor has it.

#include "engine/image/blit_simd.h"

const blit_kernels::Kernels* blit_kernels::sse41_kernels() {
#if defined(__SSE4_1__)
  static constexpr Kernels kSet{
      .name = "sse41",
      .copy_keyed = simd::copy_keyed,
      .blend_keyed = simd::blend_keyed,
      .silhouette_keyed = simd::silhouette_keyed,
      .plane = simd::plane,
      .bilinear = simd::bilinear,
  };
  return &kSet;
#else
  return nullptr;
#endif
}
