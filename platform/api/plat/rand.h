#pragma once

namespace plat {

// The C runtime's generator, one sequence per thread, each starting as if
// seeded with 1. Results are 0..kRandMax.
constexpr int kRandMax = 32767;
void crt_srand(unsigned seed);
int crt_rand();

// crt_rand() mod n, or 0 without a draw when n is not positive (an empty
// picture or range takes nothing from the sequence).
inline int random_below(int n) { return n > 0 ? crt_rand() % n : 0; }

}  // namespace plat
