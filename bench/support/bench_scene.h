#pragma once

// Pieces the screen benchmarks share: a window that accepts creation and
// noise pictures shaped like the game's sprites.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/image/bitmap.h"
#include "engine/window/window.h"

namespace bench_scene {

class BenchWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

inline uint32_t next_random(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return (state >> 16) & 0x7FFF;
}

// Noise pixels; with `planed`, a plane that is opaque inside a disc and
// clear outside, with a soft rim, as the cube, glyph and sparkle pictures
// have.
inline OBitmap* picture(int w, int h, uint32_t seed, bool planed) {
  auto* b = new OBitmap;
  b->Create(w, h, 0);
  uint8_t* row = b->Pixels();
  for (int y = 0; y < h; ++y, row += b->Stride()) {
    for (int x = 0; x < 3 * w; ++x) row[x] = static_cast<uint8_t>(next_random(seed));
  }
  if (!planed) return b;
  b->CreateAlphaPlane();
  uint8_t* plane = b->AlphaPlane();
  const double r = std::min(w, h) / 2.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      plane[y * w + x] = static_cast<uint8_t>(std::clamp((d - (r - 3)) * 64, 0.0, 255.0));
    }
  }
  return b;
}

}  // namespace bench_scene
