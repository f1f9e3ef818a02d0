// Misses, waves and cleared colours, through real launches.

#include <ostream>

#include "engine/cliptext/clip_string.h"
#include "engine/config/config.h"
#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

// Column 5 from the bottom rests in (1, 5): beside three colour-1 cubes it
// makes a group of four, beside two it misses.
const std::vector<std::string> kGroupOfFour = {".....111"};
// The launched cube makes only three here, one short of a group.
const std::vector<std::string> kMiss = {".....11"};

// Puts the spares in row 11, far from the launch's resting place, so that they keep their colours
// in play without joining a group.
std::vector<std::string> with_spares(std::vector<std::string> rows, const std::string& spares) {
  rows.resize(10, std::string(11, '.'));
  rows.push_back(spares);
  return rows;
}

using Misses = BoardTest;

TEST_F(Misses, ThirteenthMissOfAFreshBoardBringsAWave) {
  make(with_spares(kMiss, "2"), 1, PlayMode::Strategy, SkillLevel::Easyride);
  // A fresh board starts at 12, so 0 is where twelve misses leave it and the next one is the
  // thirteenth. It brings the wave, and the next run is one shorter: 12 becomes 11.
  board->Count = 0;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->maxcount, 11);
  EXPECT_EQ(board->Count, 11);
  EXPECT_TRUE(NewCubesDue);
  EXPECT_TRUE(board->m_MaxCountChanged);
  EXPECT_TRUE(board->m_CountChanged);
}

// The four counters before the miss, then what three of them must be after it. maxcountforlevel
// has no expected value; it is what maxcount returns to once it has reached 0.
struct MissCase {
  const char* name;
  int mode;
  int count, maxcount, maxcountforlevel, final_count;
  int want_count, want_maxcount, want_final;
  bool wave;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class MissCounters : public BoardTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissCounters, OneMiss) {
  const MissCase& c = GetParam();
  make(with_spares(kMiss, "2"), 1, c.mode);
  board->Count = c.count;
  board->maxcount = c.maxcount;
  board->maxcountforlevel = c.maxcountforlevel;
  board->FinalCount = c.final_count;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Count, c.want_count);
  EXPECT_EQ(board->maxcount, c.want_maxcount);
  EXPECT_EQ(board->FinalCount, c.want_final);
  // NewCubesDue is an integer flag, hence the comparison with 0.
  EXPECT_EQ(NewCubesDue != 0, c.wave);
}

// With Count at 0 a miss brings a wave, and both counters take maxcount less one: 9 gives 8. A
// FinalCount of -10 stays as it is, while 3 counts down to 2. Shootout brings no wave: FinalCount
// takes the lowered Count, 4 after 5, and becomes -1 when Count was already 0. INT32_MIN is
// treated like 0 instead of being lowered past the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, MissCounters,
    ::testing::Values(
        MissCase{"CountsDown", PlayMode::Strategy, 5, 9, 12, -10, 4, 9, -10, false},
        MissCase{"RunsOutShrinksNextRun", PlayMode::Strategy, 0, 9, 12, -10, 8, 8, -10, true},
        MissCase{"MaxCountZeroWavesAtOnce", PlayMode::Strategy, 0, 0, 12, -10, 12, 12, -10, true},
        MissCase{"FinalCountdown", PlayMode::Strategy, 5, 9, 12, 3, 4, 9, 2, false},
        MissCase{"ShootoutFollowsCount", PlayMode::Shootout, 5, 30, 30, -10, 4, 30, 4, false},
        MissCase{"ShootoutLastMissEnds", PlayMode::Shootout, 0, 30, 30, 0, 0, 30, -1, false},
        MissCase{"HugeNegativeCountSaturates", PlayMode::Strategy, INT32_MIN, 3, 12, -10, 2, 2, -10, true}));

TEST_F(Misses, ShootoutMissAtZeroEndsTheGame) {
  make(with_spares(kMiss, "2"), 1, PlayMode::Shootout);
  board->Count = 0;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // Count stays at 0 here; it is FinalCount, now -1, that ends the game.
  EXPECT_TRUE(board->IsGameOver());
}

TEST_F(Misses, ReplayBoardChangesNoCounter) {
  make(with_spares(kMiss, "2"));
  // The same miss at Count 0 would bring a wave on an ordinary board.
  board->m_ReplayBoard = 1;
  board->Count = 0;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Count, 0);
  EXPECT_EQ(board->maxcount, 12);
  EXPECT_FALSE(NewCubesDue);
}

using Waves = BoardTest;

TEST_F(Waves, DropFollowsTheGeneratorAndIsLogged) {
  make(with_spares(kMiss, "2"));
  board->NewCubes = 4;
  board->Count = 3;
  board->maxcount = 7;
  NewCubesDue = 1;
  // The draws the wave must make: per cube a cell of the list of empty
  // cells, then a colour among those in play (1 and 2).
  std::vector<int> empty;
  // Row by row, as the board must list them: the same draw picks another cell if the order
  // differs.
  for (int r = 1; r <= 11; ++r)
    for (int c = 1; c <= 11; ++c)
      if (!board->CubeAt(r, c)) empty.push_back(AGameField::CellIndex(r, c));
  plat::crt_srand(77);
  Rng rng(77);
  // The record's head: a 1, then Count, maxcount and the size of the wave. Row, column and colour
  // follow for each cube.
  std::vector<int32_t> want = {1, 3, 7, 4};
  for (int i = 0; i < 4; ++i) {
    // The cell is drawn before the colour. Swapping the two would use the same numbers for
    // different things and change every cube.
    const size_t j = static_cast<size_t>(rng.next()) % empty.size();
    const int colour = 1 + rng.next() % 2;
    want.insert(want.end(), {empty[j] / 13, empty[j] % 13, colour});
    // The chosen cell leaves the list and the rest keep their order, so the next draw is taken
    // over one cell fewer.
    empty.erase(empty.begin() + static_cast<std::ptrdiff_t>(j));
  }
  std::vector<int32_t> log;
  board->DropNewCubes(&log);
  EXPECT_EQ(log, want);
  EXPECT_FALSE(NewCubesDue);
  EXPECT_TRUE(CubesFadingIn);
  for (size_t i = 4; i < log.size(); i += 3) {
    const ACube* cube = board->CubeAt(log[i], log[i + 1]);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->m_Colour, log[i + 2]);
    // New cubes start almost clear; at -25 a step, 250 takes ten steps to become opaque.
    EXPECT_EQ(cube->m_Transparency, 250);
    EXPECT_EQ(cube->m_FadeStep, -25);
  }
}

TEST_F(Waves, FewerEmptyCellsThanNewCubesFillsThemAll) {
  std::vector<std::string> rows(11, std::string(11, '2'));
  rows[0][0] = rows[5][5] = rows[10][10] = '.';
  // Brings a second colour into play on a board that otherwise holds only 2s.
  rows[3] = "12121212121";
  make(rows);
  board->NewCubes = 10;
  std::vector<int32_t> log;
  board->DropNewCubes(&log);
  EXPECT_EQ(board->CountEmptyCells(), 0);
  // Only three cells are free, so three cubes are logged although ten were asked for.
  EXPECT_EQ(log.size(), 4u + 3 * 3);
}

TEST_F(Waves, NoWaveWhenTheGameIsOver) {
  make(with_spares(kMiss, "2"));
  board->FinalCount = -1;
  NewCubesDue = 1;
  const int empty = board->CountEmptyCells();
  std::vector<int32_t> log;
  board->DropNewCubes(&log);
  EXPECT_EQ(log.size(), 4u) << "only the record head";
  EXPECT_EQ(board->CountEmptyCells(), empty);
  // The wave stays due because none was dropped.
  EXPECT_TRUE(NewCubesDue);
}

TEST_F(Waves, RefillLeavesNoDeletedCubeInTheCorner) {
  make(with_spares(kMiss, "2"));
  // More than the 121 inner cells, so the wave cannot fit.
  board->NewCubes = 128;
  put(1, 1, 2);
  NewCubesDue = 1;
  std::vector<int32_t> log;
  board->DropNewCubes(&log);
  // Every cell but (1, 1) is refilled; the drop then ends at the first
  // listed cell, which the refill took: (1, 1) was not empty before.
  EXPECT_EQ(board->CountEmptyCells(), 1);
  EXPECT_EQ(board->CubeAt(1, 1), nullptr);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(NewCubesDue);
  OConfig saved;
  board->SaveState(saved);  // reads every cell's cube
  // Cube_14 is cell (1,1), since 1 * 13 + 1 = 14. The default of -1 tells a key that was not saved
  // from a saved 0, which stands for an empty cell.
  EXPECT_EQ(saved.GetInt("Game.GameField.Cube_14", -1), 0);
}

TEST_F(Waves, RefillOfAFullBoardEndsTheDropWithoutReadingAnEmptyList) {
  std::vector<std::string> rows(11);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) rows[r] += static_cast<char>('1' + (r * 11 + c) % 3);
  make(rows);
  board->NewCubes = 121;
  NewCubesDue = 1;
  // Without a log the drop must still work. On a full board there is no empty cell to choose from,
  // and a draw modulo an empty list's size would divide by zero.
  board->DropNewCubes(nullptr);
  EXPECT_EQ(board->CubeAt(1, 1), nullptr);
  EXPECT_EQ(board->CountEmptyCells(), 1);
  EXPECT_TRUE(NewCubesDue) << "the drop ended early";
}

using ClearedColour = BoardTest;

TEST_F(ClearedColour, DoublesAndGrowsTheWave) {
  make(with_spares(kGroupOfFour, "2.3"));
  board->Score = 50;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // The group's 100 is added first and the sum is then doubled: (50 + 100) x 2 = 300.
  EXPECT_EQ(board->Score, 2 * 150);
  EXPECT_FALSE(board->m_InPlay[1]);
  // The wave grows from 4 to 8, and the level's allowance shrinks from 12 to 11.
  EXPECT_EQ(board->NewCubes, 8);
  EXPECT_EQ(board->maxcountforlevel, 11);
  EXPECT_TRUE(NewCubesDue);
  EXPECT_EQ(board->FinalCount, -10) << "two colours left";
  // The launchers on all four sides must drop the cleared colour, both from the cube at hand and
  // from the next one; otherwise it would come back into play.
  for (int side = 1; side <= 4; ++side) {
    EXPECT_NE(board->CurrentColour(side), 1) << side;
    EXPECT_NE(board->NextColour(side), 1) << side;
  }
  ASSERT_NE(board->m_MissesText, nullptr);
  // The text shows the score from before the move, not the 150 that is doubled.
  EXPECT_EQ(board->m_MissesText->m_Text, "Score 50 x 2");
}

struct GrowthCase {
  int level;
  int growth;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << "level " << c.level; }

class WaveGrowth : public BoardTest, public ::testing::WithParamInterface<GrowthCase> {};

// Waves start at 4 cubes, so clearing a colour makes the next one 8 on levels 0 and 1, 10 on level
// 2 and 12 on level 3.
TEST_P(WaveGrowth, ByLevel) {
  make(with_spares(kGroupOfFour, "2.3"), 1, PlayMode::Strategy, GetParam().level);
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->NewCubes, 4 + GetParam().growth);
}

INSTANTIATE_TEST_SUITE_P(Table, WaveGrowth,
                         ::testing::Values(GrowthCase{0, 4}, GrowthCase{1, 4}, GrowthCase{2, 6}, GrowthCase{3, 8}));

TEST_F(ClearedColour, SecondToLastColourStartsTheFinalCountdown) {
  make(with_spares(kGroupOfFour, "2"));
  board->Count = 6;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // One colour is left, so the countdown starts from the misses still allowed. From then on a miss
  // lowers both counters, as the second launch shows: 6 to 5.
  EXPECT_EQ(board->FinalCount, 6);
  board->m_CurrentDown = 2;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 7));
  EXPECT_EQ(board->FinalCount, 5);
  EXPECT_EQ(board->Count, 5);
}

TEST_F(ClearedColour, SniperDoesNotDouble) {
  make(with_spares(kGroupOfFour, "2.3"), 1, PlayMode::Sniper);
  board->Score = 40;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // Only the launch counts, 40 + 1, yet the colour still goes out of play.
  EXPECT_EQ(board->Score, 41);
  EXPECT_FALSE(board->m_InPlay[1]);
}

TEST_F(ClearedColour, ShootoutAddsBonusAndResetsTheAllowance) {
  make(with_spares(kGroupOfFour, "2.3...4.5.6"), 1, PlayMode::Shootout, SkillLevel::Novice);
  board->Count = 30;
  board->Score = 0;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // The doubled score is (0 + 100) x 2 = 200, and the 30 misses left bring 30 x 200 = 6000.
  EXPECT_EQ(board->Score, 200 + 6000);
  EXPECT_EQ(board->Count, 35) << "five colours x 7";
  EXPECT_EQ(board->maxcount, 35);
  EXPECT_EQ(board->maxcountforlevel, 35);
  EXPECT_EQ(board->FinalCount, 35);
  ASSERT_NE(board->m_BonusText, nullptr);
  EXPECT_EQ(board->m_BonusText->m_Text, "Bonus 6000");
  ASSERT_NE(board->m_DoubleText, nullptr);
  // The score before the move was 0, and that is what the text shows.
  EXPECT_EQ(board->m_DoubleText->m_Text, "Score 0 x 2");
  EXPECT_EQ(board->m_MissesText->m_Text, "You have 35 misses");
}

TEST_F(ClearedColour, ShootoutBonusSaturates) {
  make(with_spares(kGroupOfFour, "2.3"), 1, PlayMode::Shootout);
  // At 200 for each miss left, this comes to about twice INT32_MAX, so the bonus has to stop at
  // the limit.
  board->Count = INT32_MAX / 100;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Score, INT32_MAX);
}

// The spare 1 in the corner outlives the group, so the colour is not cleared: no doubling and no
// wave. As it is the only colour in play, FinalCount still takes over the 9 misses left.
TEST_F(ClearedColour, OneColourInPlayOnlySetsTheFinalCount) {
  make(with_spares(kGroupOfFour, "1"));
  board->Count = 9;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Score, 100);
  EXPECT_EQ(board->FinalCount, 9);
  EXPECT_FALSE(NewCubesDue);
}

TEST_F(ClearedColour, NewShootoutBoardsAllowMissesByColoursAndLevel) {
  // Six colours times 7, 7, 5 and 3 misses by level: 42, 42, 30 and 18.
  for (auto [level, misses] : {std::pair{0, 42}, {1, 42}, {2, 30}, {3, 18}}) {
    make({}, 1, PlayMode::Shootout, level);
    EXPECT_EQ(board->Count, misses) << level;
    EXPECT_EQ(board->maxcount, misses) << level;
    EXPECT_EQ(board->maxcountforlevel, misses) << level;
    ASSERT_NE(board->m_MissesText, nullptr);
  }
}

}  // namespace
}  // namespace board_test
