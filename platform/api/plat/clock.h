#pragma once

#include <cstdint>

namespace plat {

// Milliseconds of a monotonic clock; wraps at 2^32, only differences matter.
uint32_t time_ms();

// Smallest timer period the system offers; 0 when it cannot tell.
unsigned timer_min_period();
bool timer_begin_period(unsigned period);
void timer_end_period(unsigned period);

int64_t calendar_seconds();

struct LocalDate {
  int day = 1;
  int month = 1;
  int years_since_1900 = 0;
};
LocalDate local_date();

}  // namespace plat
