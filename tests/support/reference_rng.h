#pragma once

// The C runtime's generator written out again, step for step, so that tests
// can say which numbers the code under test must have drawn without leaning
// on the generator they check.

#include <cstdint>

namespace test_rng {

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  int below(int n) { return n > 0 ? next() % n : 0; }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  // rand() mod 2 - 1, with 0 turned into 1.
  int sign() {
    const int s = next() % 2 - 1;
    return s == 0 ? 1 : s;
  }

 private:
  uint32_t state_;
};

}  // namespace test_rng
