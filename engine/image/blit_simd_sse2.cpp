// The blit kernels of the x86-64 baseline (SSE2): the keyed copy, blend
// and silhouette. The plane and bilinear blits keep the plain loops here:
// spreading a pixel's level over its three bytes needs a byte shuffle.

#include "engine/image/blit_simd.h"

const blit_kernels::Kernels* blit_kernels::sse2_kernels() {
#if defined(__SSE2__)
  static const Kernels kSet{
      .name = "sse2",
      .copy_keyed = simd::copy_keyed,
      .blend_keyed = simd::blend_keyed,
      .silhouette_keyed = simd::silhouette_keyed,
      .plane = reference().plane,
      .bilinear = reference().bilinear,
  };
  return &kSet;
#else
  return nullptr;
#endif
}
