// The replay of the last finished game, on logs that the game wrote and on
// damaged or hand-made ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_util.h"
#include "game/tables/replay_header.h"

namespace controller_test {
namespace {

using SpaceVorlix::MoveRecord;
using SpaceVorlix::NewCube;
using SpaceVorlix::NewCubesRecord;
using SpaceVorlix::ReplayHeader;

constexpr int kStepTicks = 2000;

// A Quadcolor Easyride board: colour 1 on top, 2 on the bottom, 3 left and
// right, next colours the same; the cells given, everything else empty.
MoveLog header_log(const std::vector<std::pair<int, int>>& cells_colour, int speed = 24) {
  ReplayHeader h;
  h.Count = h.maxcount = h.maxcountforlevel = 12;
  h.FinalCount = -10;
  h.CurrentTop = h.NextTop = 1;
  h.CurrentBottom = h.NextBottom = 2;
  h.CurrentLeft = h.CurrentRight = h.NextLeft = h.NextRight = 3;
  h.Rules = GameRules::Quadcolor;
  h.GameMode = SkillLevel::Easyride;
  h.VV = speed;
  h.NewCubes = 4;
  h.m_ScoreCoeff = 10;
  for (const auto& [cell, colour] : cells_colour) h.Cells[static_cast<size_t>(cell)] = colour;
  MoveLog log;
  h.Append(log);
  return log;
}

int cell(int row, int col) { return AGameField::CellIndex(row, col); }

MoveRecord move(int side, int position, int flag = 0) {
  MoveRecord m;
  m.Count = m.maxcount = 12;
  const EdgeLaunch launch = EdgeLaunch::Of(side, position);
  m.Side = launch.side;
  m.Row = launch.row;
  m.Col = launch.col;
  m.CurrentTop = m.NextTop = 1;
  m.CurrentBottom = m.NextBottom = 2;
  m.CurrentLeft = m.CurrentRight = m.NextLeft = m.NextRight = 3;
  m.NewCubesFlag = flag;
  return m;
}

class ReplayTest : public ::testing::Test {
 protected:
  // A player's game with a few moves, whose board the replay must give back.
  void StartPlayersGame() {
    ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Strategy));
    f.Tick();
    ASSERT_TRUE(f.TickUntilSettled());
    test_rng::Rng rng(12);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(play_move(f, rng));
    player = state_of(f);
  }

  // Every cube on the host stands in the board's grid (or is the move's or
  // fading out): none is orphaned.
  void ExpectNoStrayCubes() {
    const AGameField* board = f.Game()->m_Board;
    ASSERT_NE(board, nullptr);
    for (const OClip* clip : f.Host().m_Clips) {
      const auto* cube = dynamic_cast<const SpaceVorlix::ACube*>(clip);
      if (!cube) continue;
      const bool known =
          std::find(board->m_Cells.begin(), board->m_Cells.end(), cube) != board->m_Cells.end() ||
          std::find(board->m_Exploding.begin(), board->m_Exploding.end(), cube) != board->m_Exploding.end() ||
          cube == board->m_Launched;
      EXPECT_TRUE(known) << "a cube at " << cube->m_X << "," << cube->m_Y << " belongs to no board";
    }
  }

  // Runs the replay of `log` until it ends by itself; the ticks it took.
  int ReplayUntilItEnds(const MoveLog& log, int most_ticks = 20 * kStepTicks) {
    AVorlixGame& game = *f.Game();
    game.m_OldGame = SpaceVorlix::move_log::to_text(log);
    game.StartReplay(true);
    int ticks = 0;
    while (game.m_Replaying && ticks < most_ticks) {
      f.Tick();
      ++ticks;
    }
    return ticks;
  }

  host_test::HostFixture f;
  BoardState player;
};

// The replay reads its own copy of the text: an old game far longer than
// any fixed buffer replays to its end.
TEST_F(ReplayTest, AVeryLongOldGameReplaysToItsEnd) {
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Shootout));
  f.Tick();
  test_rng::Rng rng(3);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  const std::vector<std::string> final_picture = f.Picture();
  AVorlixGame& game = *f.Game();
  game.m_OldGame.append(1200000 - game.m_OldGame.size(), ' ');
  ASSERT_TRUE(replay_to_last_record(f));
  EXPECT_EQ(f.Picture(), final_picture);
}

// Damaged or hand-made logs end the replay at the record that is wrong,
// before anything of it is placed, rebuilt or launched; the player's game
// comes back.
struct DamagedCase {
  const char* name;
  std::vector<std::pair<int, int>> cells;
  std::vector<int32_t> records;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedLogTest : public ReplayTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLogTest, EndsTheReplayAndBringsThePlayersGameBack) {
  const DamagedCase& c = GetParam();
  StartPlayersGame();
  MoveLog log = header_log(c.cells);
  log.insert(log.end(), c.records.begin(), c.records.end());
  const int ticks = ReplayUntilItEnds(log);
  EXPECT_LT(ticks, 20 * kStepTicks) << "the replay never ended";
  EXPECT_FALSE(f.Game()->m_Replaying);
  EXPECT_FALSE(f.Game()->m_ReplayReader);
  EXPECT_EQ(state_of(f), player);
  ExpectNoStrayCubes();
}

std::vector<int32_t> values(std::initializer_list<int32_t> list) { return list; }

std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int32_t> move_values(const MoveRecord& m) {
  MoveLog log;
  m.Append(log);
  return log;
}

const std::vector<std::pair<int, int>> kSomeCubes = {{cell(1, 3), 1}, {cell(2, 3), 2}, {cell(6, 6), 3}};

INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedLogTest,
    ::testing::Values(
        DamagedCase{"CutInsideATriple", kSomeCubes, values({1, 12, 12, 4, 5, 5, 1, 5})},
        DamagedCase{"TripleOnAnOccupiedCell", kSomeCubes, values({1, 12, 12, 4, 6, 6, 1, 5, 5, 2, 7, 7, 1, 8, 8, 2})},
        DamagedCase{"TwoTriplesOnOneCell", kSomeCubes, values({1, 12, 12, 4, 5, 5, 1, 5, 5, 2, 7, 7, 1, 8, 8, 2})},
        DamagedCase{"TripleOnTheRing", kSomeCubes, values({1, 12, 12, 4, 0, 5, 1, 5, 5, 2, 7, 7, 1, 8, 8, 2})},
        DamagedCase{"TooFewNewCubes", kSomeCubes, values({1, 12, 12, 3, 5, 5, 1, 7, 7, 1, 8, 8, 2})},
        DamagedCase{"ARefillCannotBeRebuilt", kSomeCubes, values({1, 12, 12, 121})},
        DamagedCase{"TheLargestRefill", kSomeCubes, values({1, 12, 12, 128})},
        DamagedCase{"ABlockedPosition", kSomeCubes, move_values(move(BoardSide::Up, 3))},
        DamagedCase{"ASideThatIsNone", kSomeCubes, values({0, 12, 12, 5, 0, 4, 1, 2, 3, 3, 1, 2, 3, 3, 0})},
        DamagedCase{"AColourThatIsNone", kSomeCubes, values({0, 12, 12, 2, 0, 4, 7, 2, 3, 3, 1, 2, 3, 3, 0})},
        DamagedCase{"AFlagThatIsNeither", kSomeCubes, values({0, 12, 12, 2, 0, 4, 1, 2, 3, 3, 1, 2, 3, 3, 2})},
        DamagedCase{"ARecordTypeThatIsNone", kSomeCubes, values({2, 12, 12, 2, 0, 4})},
        DamagedCase{"CutInsideAMoveRecord", kSomeCubes, values({0, 12, 12, 2, 0, 4, 1, 2})},
        DamagedCase{"ACubeOnTheRingInTheHeader", {{cell(0, 4), 1}}, move_values(move(BoardSide::Up, 4))},
        DamagedCase{"AGoodMoveThenTheEnd", kSomeCubes, move_values(move(BoardSide::Up, 4)) + values({0, 12})}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST_F(ReplayTest, AHeaderWithABadColourEndsTheReplayAtItsFirstStep) {
  StartPlayersGame();
  MoveLog log = header_log(kSomeCubes);
  log[ReplayHeader::kNextBottom] = 7;
  const MoveLog tail = move_values(move(BoardSide::Up, 4));
  log.insert(log.end(), tail.begin(), tail.end());
  EXPECT_LE(ReplayUntilItEnds(log), AVorlixGame::kTicksBetweenMoves + 2);
  EXPECT_EQ(state_of(f), player);
}

// A wave on a board with fewer empty cells than NewCubes holds only the
// cubes it placed, and the record after it is read where it begins.
TEST_F(ReplayTest, AWaveThatFoundFewerEmptyCellsIsReadToItsEnd) {
  StartPlayersGame();
  std::vector<std::pair<int, int>> cells;
  for (int r = 1; r <= 11; ++r)
    for (int c = 1; c <= 11; ++c)
      if (!(r == 5 && c == 5) && !(r == 7 && c == 7)) cells.push_back({cell(r, c), 1 + (r * 11 + c) % 3});
  MoveLog log = header_log(cells);
  NewCubesRecord wave;
  wave.Count = wave.maxcount = 11;
  wave.NewCubes = 8;
  wave.Cubes = {NewCube{5, 5, 2}, NewCube{7, 7, 3}};
  wave.Append(log);
  NewCubesRecord empty;
  empty.Count = empty.maxcount = 10;
  empty.NewCubes = 12;
  empty.Append(log);
  AVorlixGame& game = *f.Game();
  game.m_OldGame = SpaceVorlix::move_log::to_text(log);
  game.StartReplay(true);
  bool read_all = false;
  for (int i = 0; i < 3 * kStepTicks && game.m_Replaying && !read_all; ++i) {
    f.Tick();
    read_all = game.m_Replaying && game.m_ReplayReader && game.m_ReplayReader->AtEnd();
  }
  ASSERT_TRUE(read_all);
  EXPECT_EQ(game.m_Board->CountEmptyCells(), 0);
  EXPECT_EQ(game.m_Board->CubeAt(5, 5)->m_Colour, 2);
  EXPECT_EQ(game.m_Board->CubeAt(7, 7)->m_Colour, 3);
  EXPECT_EQ(game.m_Board->NewCubes, 12);
  EXPECT_EQ(game.m_Board->Count, 10);
}

// A record comes only once more than 45 ticks have passed since the last
// move settled.
TEST_F(ReplayTest, ARecordWaitsFor46TicksAfterAMoveSettled) {
  StartPlayersGame();
  MoveLog log = header_log(kSomeCubes);
  move(BoardSide::Up, 4).Append(log);
  move(BoardSide::Up, 5).Append(log);
  AVorlixGame& game = *f.Game();
  game.m_OldGame = SpaceVorlix::move_log::to_text(log);
  game.StartReplay(true);
  std::vector<int> launches, settles;
  for (int tick = 0; tick < kStepTicks && launches.size() < 2; ++tick) {
    const bool before = game.m_MoveInFlight;
    f.Tick();
    if (!before && game.m_MoveInFlight) launches.push_back(tick);
    if (before && !game.m_MoveInFlight) settles.push_back(tick);
  }
  ASSERT_EQ(launches.size(), 2u);
  ASSERT_GE(settles.size(), 1u);
  EXPECT_EQ(launches[1] - settles[0], AVorlixGame::kTicksBetweenMoves + 1);
}

// The replay runs at the player's present speed, whatever its header says.
TEST_F(ReplayTest, TheReplayRunsAtThePlayersSpeed) {
  StartPlayersGame();
  AVorlixGame& game = *f.Game();
  game.m_Speed = 5;
  game.m_OldGame = SpaceVorlix::move_log::to_text(header_log(kSomeCubes, 6));
  game.StartReplay(true);
  EXPECT_EQ(game.m_Board->VV, 36);
  EXPECT_TRUE(game.m_Board->m_ReplayBoard);
}

// A replay board counts no misses, and a board rebuilt for new skins stays
// a replay board.
TEST_F(ReplayTest, AReplayBoardStaysOneThroughASkinChange) {
  StartPlayersGame();
  AVorlixGame& game = *f.Game();
  game.m_OldGame = SpaceVorlix::move_log::to_text(header_log(kSomeCubes));
  game.StartReplay(true);
  game.m_Skins[2] = 3;
  game.m_SkinsChanged = 1;
  game.ApplyOptions();
  EXPECT_TRUE(game.m_Board->m_ReplayBoard);
  EXPECT_EQ(f.Picture()[5][5], '3');
}

}  // namespace
}  // namespace controller_test
