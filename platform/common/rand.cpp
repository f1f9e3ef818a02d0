#include "plat/rand.h"

#include <cstdint>

namespace plat {

namespace {

// Each thread has its own sequence, as with the Windows runtime: the music
// worker seeds its own generator without disturbing the game's, which
// glibc's process-wide rand() would do.
thread_local uint32_t rand_state = 1;

}  // namespace

void crt_srand(unsigned seed) { rand_state = seed; }

int crt_rand() {
  rand_state = rand_state * 214013u + 2531011u;
  return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

}  // namespace plat
