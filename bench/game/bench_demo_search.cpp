// The demo player's look-ahead: a mid-game board is copied onto a scratch
// screen that never draws, one launch is played out at the demo's speed
// (VV 500, ticks of 1550 ms) until its cubes rest, and the copy is judged
// by score minus groups. One trial, and the full search over all 44 edge
// positions, with the explosion sparkles on as in a real game.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/players.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "game/board/game_field.h"
#include "game/cubes/cube_sprites.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace {

using SpaceVorlix::ACube;
using SpaceVorlix::AGameField;

constexpr int kDemoTick = 1550;
constexpr double kDemoSpeed = 500.0;

class BenchWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

struct Candidate {
  int side, row, col;     // as launched
  int check_row, check_col;  // as CanLaunch is asked
};

std::vector<Candidate> candidates() {
  std::vector<Candidate> list;
  for (int p = 1; p <= 11; ++p) list.push_back({BoardSide::Up, 0, p, 0, p});
  for (int p = 1; p <= 11; ++p) list.push_back({BoardSide::Down, 13, p, 12, p});
  for (int p = 1; p <= 11; ++p) list.push_back({BoardSide::Right, p, 13, p, 12});
  for (int p = 1; p <= 11; ++p) list.push_back({BoardSide::Left, p, 0, p, 0});
  return list;
}

// The start position plus about a third of the other cells, as a board
// looks some moves into a game.
class DemoBoard {
 public:
  DemoBoard() {
    plat::headless::reset();
    window.SetTickInterval(30);
    window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal);
    main = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
    for (int c = 1; c <= 6; ++c) {
      auto* prototype = new ACube;
      prototype->AddFrame(solid(kCubeSpriteSize, kCubeSpriteSize, 0x203040 * c));
      prototype->SetFrame(0);
      CubePrototypes.push_back(prototype);
    }
    sparkle = new OClip;
    for (int a = 0; a < 6; ++a) {
      OClip* anim = sparkle->AddAnimation();
      for (int f = 0; f < 4; ++f) anim->AddFrame(solid(16, 16, 0x111111 * (f + 1)));
    }
    sparkle->SetFrame(0, 0);
    GameSparkleClip = sparkle;
    ExplodeEffectQuery = [] { return true; };
    plat::crt_srand(2024);
    board = new AGameField(main.get(), GameRules::Quadcolor, SkillLevel::Easyride, PlayMode::Strategy);
    board->FillInitialCubes();
    for (int r = 1; r <= 11; ++r) {
      for (int c = 1; c <= 11; ++c) {
        const int i = AGameField::CellIndex(r, c);
        if (board->m_Cells[i] || plat::crt_rand() % 3 != 0) continue;
        auto* cube = new ACube;
        const int colour = 1 + plat::crt_rand() % 3;
        cube->CopyFrom(CubePrototypes[colour - 1]);
        cube->m_Colour = colour;
        cube->m_X = AGameField::CellX(*cube, c);
        cube->m_Y = AGameField::CellY(*cube, r);
        board->m_Cells[i] = cube;
        main->AddClip(cube);
      }
    }
    board->TakeNextColours(BoardSide::All);
    SoundPlayer.m_Enabled = false;
  }

  ~DemoBoard() {
    delete board;
    main.reset();
    delete sparkle;
    GameSparkleClip = nullptr;
    ExplodeEffectQuery = nullptr;
    FreeCubeSprites();
  }

  // One candidate played out on a copy; the copy's value, or the board's
  // own when the copy cannot launch there.
  int trial(const Candidate& c) {
    OEngine scratch(&window, 0, 0, 800, 600);
    scratch.m_Present = 0;
    scratch.m_DrawMode = EngineDrawMode::None;
    AGameField* copy = AGameField::CopyForSimulation(*board, &scratch);
    copy->m_Simulation = 1;
    copy->VV = kDemoSpeed;
    int value = 0;
    if (copy->CanLaunch(c.side, c.check_row, c.check_col)) {
      copy->Launch(c.side, c.row, c.col);
      while (copy->m_MoveRunning) {
        scratch.Tick(kDemoTick);
        copy->Tick(kDemoTick);
      }
      value = copy->Score - copy->CountGroups();
    }
    delete copy;
    NewCubesDue = 0;
    return value;
  }

  BenchWindow window;
  std::unique_ptr<OEngine> main;
  OClip* sparkle = nullptr;
  AGameField* board = nullptr;
};

void BM_DemoTrial(benchmark::State& state) {
  DemoBoard demo;
  // A launch that pushes a cube and explodes nothing in particular: the
  // first launchable top position.
  const std::vector<Candidate> all = candidates();
  Candidate chosen = all[0];
  for (const Candidate& c : all)
    if (demo.board->CanLaunch(c.side, c.check_row, c.check_col)) {
      chosen = c;
      break;
    }
  for (auto _ : state) benchmark::DoNotOptimize(demo.trial(chosen));
}
BENCHMARK(BM_DemoTrial)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DemoFullSearch(benchmark::State& state) {
  DemoBoard demo;
  const std::vector<Candidate> all = candidates();
  int launchable = 0;
  for (const Candidate& c : all) launchable += demo.board->CanLaunch(c.side, c.check_row, c.check_col);
  for (auto _ : state) {
    int best = 0;
    for (const Candidate& c : all) best = std::max(best, demo.trial(c));
    benchmark::DoNotOptimize(best);
  }
  state.counters["launchable"] = launchable;
}
BENCHMARK(BM_DemoFullSearch)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
