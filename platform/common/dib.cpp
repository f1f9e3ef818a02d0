#include <cstdlib>

#include "plat/dib.h"

namespace plat {

std::unique_ptr<DibMemory> allocate_dib_24(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const int64_t stride = dib_stride(width);
  const int64_t rows = int64_t{height} + 1;
  const int64_t size = dib_bytes(width, height);
  if (size > kMaxDibBytes) return nullptr;
  auto dib = std::make_unique<DibMemory>();
  // Zeroed by calloc: a large block comes fresh from the system, already
  // zero, so a section is not written over once before it is drawn (the
  // program makes dozens of them before its window shows).
  dib->storage.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) + kDibGuardBytes, 1)));
  if (!dib->storage) return nullptr;
  dib->bits = dib->storage.get();
  dib->width = width;
  dib->height = height;
  dib->rows = static_cast<int>(rows);
  dib->stride = static_cast<int>(stride);
  dib->size = static_cast<size_t>(size);
  return dib;
}

}  // namespace plat
