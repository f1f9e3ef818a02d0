// The running game on its test host, as the main screen will run it (dirty
// redraw): the demo player's move on a mid-game board (the search over all
// 44 edge positions with their scratch screens and board copies, the four
// host ticks between the edges, and the real launch), the undo (which
// reloads the cube sprites and border clips and rebuilds the board), a new
// game, and a save of both files. Each timed part by hand; the figure is
// the median of the iterations.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/support/bench_timing.h"
#include "engine/config/config.h"
#include "engine/screen/engine.h"
#include "game/board/board_types.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/flags/game_flags.h"
#include "tests/game/host/game_host_fixture.h"

namespace {

using SpaceVorlix::AGameField;
using SpaceVorlix::AVorlixGame;
using Clock = std::chrono::steady_clock;

// A game of the kind and mode on a host that draws by dirty rectangles,
// settled and ready for input.
void start(host_test::HostFixture& f, int kind, int mode) {
  f.StartGame(kind, mode);
  f.SetDrawMode(EngineDrawMode::Dirty);
  f.Tick();
  if (f.Game()->m_Paused) f.Click(300, 300);
  f.TickUntilSettled();
}

// Plays `count` moves by the demo player's own choice.
void play_demo_moves(host_test::HostFixture& f, int count) {
  AVorlixGame& game = *f.Game();
  for (int moved = 0; moved < count && game.m_Demo;) {
    const bool before = game.m_MoveInFlight;
    f.Tick();
    if (!before && game.m_MoveInFlight) ++moved;
  }
  f.TickUntilSettled();
}

// CPU time of this thread: the machine the figures come from may be busy,
// and wall time then counts other programs' work too.
double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times `part` for one iteration: wall time as the iteration's time, both
// kept for the medians.
struct Timings {
  std::vector<double> wall, cpu;

  void Time(benchmark::State& state, const std::function<void()>& part) {
    const double cpu_start = thread_seconds();
    const Clock::time_point start = Clock::now();
    part();
    const double seconds = bench_timing::seconds_since(start);
    cpu.push_back(thread_seconds() - cpu_start);
    wall.push_back(seconds);
    state.SetIterationTime(seconds);
  }

  void Report(benchmark::State& state) const {
    state.counters["median_ms"] = bench_timing::median(wall) * 1000;
    state.counters["cpu_median_ms"] = bench_timing::median(cpu) * 1000;
  }
};

// The board as the keys hold it, with its buttons, nothing in flight.
void put_back(AVorlixGame& game, OConfig& keys) {
  delete game.m_Board;
  game.m_Board = new AGameField(game.m_Screen, game.m_Kind, SkillLevel::Easyride, game.m_Mode);
  game.m_Board->RestoreState(keys);
  game.RemoveEdgeButtons();
  game.BuildEdgeButtons();
  game.m_MoveInFlight = 0;
  NewCubesDue = 0;
}

void BM_DemoMove(benchmark::State& state) {
  host_test::HostFixture f;
  start(f, GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  play_demo_moves(f, 12);
  OConfig keys;
  game.m_Board->SaveState(keys);
  Timings timings;
  for (auto _ : state) {
    put_back(game, keys);
    // The rebuilt board drawn once, as a board between two demo moves is.
    f.Host().OEngine::Tick(host_test::kTick);
    timings.Time(state, [&] { game.DemoMove(); });
  }
  timings.Report(state);
  state.counters["buttons"] = static_cast<double>(f.Host().m_GameControls.size());
}
BENCHMARK(BM_DemoMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_Undo(benchmark::State& state) {
  host_test::HostFixture f;
  start(f, GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  for (int p = 1; p <= 11 && !game.m_MoveInFlight; ++p) f.ClickEdge(BoardSide::Up, p);
  f.TickUntilSettled();
  Timings timings;
  for (auto _ : state) {
    game.m_SnapshotAvailable = 1;
    timings.Time(state, [&] { game.RestoreSnapshot(); });
  }
  timings.Report(state);
}
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_NewGame(benchmark::State& state) {
  host_test::HostFixture f;
  start(f, GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  Timings timings;
  for (auto _ : state) timings.Time(state, [&] { game.NewGame(); });
  timings.Report(state);
}
BENCHMARK(BM_NewGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_SaveGame(benchmark::State& state) {
  host_test::HostFixture f;
  start(f, GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  for (int p = 1; p <= 11 && !game.m_MoveInFlight; ++p) f.ClickEdge(BoardSide::Down, p);
  f.TickUntilSettled();
  Timings timings;
  for (auto _ : state) timings.Time(state, [&] { game.SaveGame(); });
  timings.Report(state);
}
BENCHMARK(BM_SaveGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
