// The blit kernels for SSSE3 (byte shuffles): built for that instruction
// set, called only where the processor has it.

#include "engine/image/blit_simd.h"

const blit_kernels::Kernels* blit_kernels::ssse3_kernels() {
#if defined(__SSSE3__)
  static constexpr Kernels kSet{
      .name = "ssse3",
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
