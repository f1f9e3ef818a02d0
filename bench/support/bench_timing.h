#pragma once

// Timing pieces of the benchmarks that time parts of an iteration by hand
// (UseManualTime) and report medians as counters.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_timing {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace bench_timing
