// Any text as the last finished game: the replay must rebuild what it can,
// end at the first record it cannot take, and give the player's game back
// as it was.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/image/picture_budget.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/flags/game_flags.h"
#include "tests/fuzz/fuzz_util.h"
#include "tests/game/host/game_host_fixture.h"

namespace {

using fuzz::check;

// Ticks per input: enough for a few records, few enough for many inputs.
constexpr int kTicks = 300;

host_test::HostFixture* fixture = nullptr;

void end_fixture() {
  delete fixture;
  fixture = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fixture = new host_test::HostFixture;
  std::atexit(end_fixture);
  fixture->StartGame(1, 0);
  fixture->Tick(60);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every input is a run of its own (no clock gives the run's picture
  // allowance back here).
  picture_budget::clear_run_work();
  SpaceVorlix::AVorlixGame& game = *fixture->Game();
  game.m_OldGame.assign(reinterpret_cast<const char*>(data), size);
  const int count = game.m_Board->Count;
  const int score = game.m_Board->Score;
  game.StartReplay(true);
  for (int i = 0; i < kTicks && game.m_Replaying; ++i) {
    // No waiting between records: each comes as soon as the board is still.
    FramesSinceMove = SpaceVorlix::AVorlixGame::kTicksBetweenMoves + 1;
    fixture->Tick();
  }
  if (game.m_Replaying) fixture->Click(300, 300);
  check(!game.m_Replaying);
  check(game.m_Board && game.m_Board->Count == count && game.m_Board->Score == score);
  return 0;
}
