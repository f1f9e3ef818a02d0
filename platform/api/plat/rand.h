#pragma once

namespace plat {

// The C runtime's generator, one sequence per thread, each starting as if
// seeded with 1. Results are 0..kRandMax.
constexpr int kRandMax = 32767;
void crt_srand(unsigned seed);
int crt_rand();

}  // namespace plat
