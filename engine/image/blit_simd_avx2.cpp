// The blit kernels for AVX2 (the 16-bit arithmetic 16 lanes wide): built
// for that instruction set, called only where the processor has it.

#include "engine/image/blit_simd.h"

const blit_kernels::Kernels* blit_kernels::avx2_kernels() {
#if defined(__AVX2__)
  static constexpr Kernels kSet{
      .name = "avx2",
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
