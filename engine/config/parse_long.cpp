#include "engine/config/parse_long.h"

#include <cstdlib>

namespace config {

int32_t parse_long(const char* text) {
  // strtoll itself saturates at the 64-bit limits, which lie beyond the
  // 32-bit ones, so one clamp covers every overflow.
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace config
