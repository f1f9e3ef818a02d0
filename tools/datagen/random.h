#pragma once

// The builder's own random numbers: a fixed generator with a fixed seed per
// asset, so that every run writes the same bytes whatever the C library.

#include <cstdint>

namespace datagen {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  uint32_t next() {
    // splitmix64: small, well mixed, identical everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // [0, 1)
  double unit() { return next() / 4294967296.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // [0, n)
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t state_;
};

}  // namespace datagen
