/*
 * Holds plat::crt_rand to the known sequence of the Windows runtime and shows that each thread has
 * a sequence of its own, begun at seed 1 until that thread calls crt_srand.
 */
#include <array>
#include <thread>

#include <gtest/gtest.h>

#include "plat/rand.h"

namespace {

// The Windows runtime's first values after srand(1), or with no srand.
constexpr std::array<int, 5> kSeedOne = {41, 18467, 6334, 26500, 19169};

std::array<int, 5> draw_five() {
  std::array<int, 5> values{};
  for (int& v : values) v = plat::crt_rand();
  return values;
}

TEST(CrtRand, SeedOneGivesTheRuntimeSequence) {
  plat::crt_srand(1);
  EXPECT_EQ(draw_five(), kSeedOne);
}

TEST(CrtRand, ReseedingRestartsTheSequence) {
  plat::crt_srand(7);
  const auto first = draw_five();
  plat::crt_srand(7);
  EXPECT_EQ(draw_five(), first);
}

TEST(CrtRand, AThreadThatNeverSeedsStartsAtSeedOne) {
  // Moves this thread off seed 1 first, so a state shared between threads would show in the new
  // thread's values.
  plat::crt_srand(999);
  plat::crt_rand();
  std::array<int, 5> values{};
  std::thread([&] { values = draw_five(); }).join();
  EXPECT_EQ(values, kSeedOne);
}

TEST(CrtRand, SeedingAnotherThreadLeavesThisSequenceAlone) {
  plat::crt_srand(1);
  EXPECT_EQ(plat::crt_rand(), kSeedOne[0]);
  std::thread([] {
    plat::crt_srand(12345);
    plat::crt_rand();
    plat::crt_rand();
  }).join();
  EXPECT_EQ(plat::crt_rand(), kSeedOne[1]);
  EXPECT_EQ(plat::crt_rand(), kSeedOne[2]);
}

}  // namespace
