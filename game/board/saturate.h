#pragma once

// Scores and counters come from saved files as they were stored, so sums
// and products on them are made in 64 bits and kept inside the int range
// rather than left to overflow.

#include <algorithm>
#include <cstdint>

namespace board_math {

inline int saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

inline int add(int a, int64_t b) { return saturate(a + b); }

}  // namespace board_math
