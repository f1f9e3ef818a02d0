// Group search, explosion and scoring, played through real launches.

#include <ostream>

#include "engine/cliptext/clip_num.h"
#include "tests/game/board/board_test_util.h"
#include "tests/support/reference_rng.h"

namespace board_test {
namespace {

using GroupSearch = BoardTest;

// Size of the group that holds the cell, or 0 for an empty one. FloodFill adds to m_GroupCount, so
// the count is cleared first, and MarkAllCubes runs on both sides of the fill so that each search
// starts from the same marks.
int group_at(AGameField& b, int row, int col) {
  const ACube* cube = b.CubeAt(row, col);
  b.m_GroupCount = 0;
  b.MarkAllCubes();
  b.FloodFill(row, col, cube ? cube->m_Colour : 0);
  b.MarkAllCubes();
  return b.m_GroupCount;
}

// The 1s at (1,1), (1,2), (2,2) and (3,2) join by their sides. The five 2s touch only at corners
// and stay five groups, which with the L makes six.
TEST_F(GroupSearch, SidesJoinCornersDoNot) {
  make({"11.....2.2.",  //
        ".1......2..",  //
        ".1.....2.2."});
  EXPECT_EQ(group_at(*board, 1, 1), 4) << "an L of four";
  EXPECT_EQ(group_at(*board, 2, 9), 1) << "corners only";
  EXPECT_EQ(group_at(*board, 1, 3), 0) << "empty cell";
  EXPECT_EQ(board->CountGroups(), 6);
  expect_cubes_in_place();
}

// Cubes sit where row plus column is even. On 11 by 11 cells that is 61 of 121, and no two share a
// side, so each is its own group.
TEST_F(GroupSearch, CheckerboardOfSinglesCountsSixtyOneGroups) {
  make({});
  board->FillInitialCubes();
  int cubes = 0;
  for (ACube* cube : board->m_Cells) cubes += cube != nullptr;
  EXPECT_EQ(cubes, 61);
  EXPECT_EQ(board->CountGroups(), 61);
  EXPECT_NE(board->CubeAt(1, 1), nullptr);
  EXPECT_EQ(board->CubeAt(1, 2), nullptr);
  for (ACube* cube : board->m_Cells) {
    if (!cube) continue;
    EXPECT_TRUE(cube->m_Visible);
  }
}

TEST_F(GroupSearch, SearchStopsAtTheGridsEdge) {
  // Cubes that no valid board holds: on the ring and in the last column, so
  // that a search past the edge would read outside the grid or wrap into
  // the next row.
  make({});
  const auto ring = [&](int row, int col, int colour) { put(row, col, colour); };
  ring(0, 5, 3);
  put(1, 5, 3);
  ring(5, 12, 4);
  ring(6, 0, 4);
  ring(12, 12, 5);
  // The search does step onto the ring: (0,5) counts with (1,5).
  EXPECT_EQ(group_at(*board, 1, 5), 2);
  // Cells are stored 13 to a row, so (5,12) is index 77 and (6,0) is index 78. They are neighbours
  // in memory but not on the board, and both have colour 4 so that a wrap would show as a group of
  // 2.
  EXPECT_EQ(group_at(*board, 5, 12), 1) << "column 12 does not wrap to column 0";
  EXPECT_EQ(group_at(*board, 12, 12), 1);
  board->ExplodeGroup(5, 12, 4);
  // The explosion must respect the same edge as the count.
  EXPECT_NE(board->CubeAt(6, 0), nullptr);
}

TEST_F(GroupSearch, ExplodeNeedsTheCubesColour) {
  make({"22"});
  // The first call names a colour the cube does not have and the second an empty cell, so neither
  // may start an explosion.
  board->ExplodeGroup(1, 1, 3);
  board->ExplodeGroup(1, 5, 2);
  EXPECT_TRUE(board->m_Exploding.empty());
  board->ExplodeGroup(1, 2, 2);
  EXPECT_EQ(board->m_Exploding.size(), 2u);
  EXPECT_FALSE(BoardSettled);
  // The cell is emptied at once, while the cube itself lives on in m_Exploding until its explosion
  // ends.
  EXPECT_EQ(board->CubeAt(1, 1), nullptr);
}

TEST_F(GroupSearch, SparklesOnlyWithTheEffectOn) {
  auto* sparkle = new OClip;
  // Animation a has a + 1 frames, so the animations differ in length and a star's first frame has
  // to fit the one its colour selects.
  for (int a = 0; a < 6; ++a) {
    OClip* anim = sparkle->AddAnimation();
    for (int f = 0; f <= a; ++f) anim->AddFrame(game_test::solid(8, 8, 0x10 * a + f + 1));
  }
  GameSparkleClip = sparkle;
  make({"4.4"});
  // Taken before the first explosion: an exploding cube stays on the screen, so with the effect
  // off the number of clips does not change.
  const size_t clips = screen->m_Clips.size();
  board->ExplodeGroup(1, 1, 4);
  EXPECT_EQ(screen->m_Clips.size(), clips) << "effect off";
  ExplodeEffectQuery = [] { return true; };
  board->ExplodeGroup(1, 3, 4);
  ASSERT_EQ(screen->m_Clips.size(), clips + 3) << "three per cube";
  for (size_t i = clips; i < screen->m_Clips.size(); ++i) {
    const OClip* star = screen->m_Clips[i];
    EXPECT_EQ(star->m_AnimIndex, 3) << "the colour's animation";
    EXPECT_EQ(star->m_Z, -100000);
    EXPECT_TRUE(star->m_VX == 0 || star->m_VX == -1);
    EXPECT_TRUE(star->m_VY == 0 || star->m_VY == -1);
  }
  // The board goes first, then the screen's clips, then the sparkle clip the stars were made from.
  // Clearing the pointer leaves no deleted board in the fixture.
  delete board;
  board = nullptr;
  screen->RemoveAllClips(true);
  delete sparkle;
  GameSparkleClip = nullptr;
}

// Sparkles draw from the runtime's one sequence, the one the cube colours
// come from: each takes seven numbers (its place across and down, four for
// its velocity, its first frame), so with the effect on the colours that
// follow an explosion are not those that follow it with the effect off.
TEST_F(GroupSearch, SparklesTakeTheirDrawsFromTheColoursSequence) {
  auto* sparkle = new OClip;
  for (int a = 0; a < 6; ++a) sparkle->AddAnimation()->AddFrame(game_test::solid(8, 8, a + 1));
  GameSparkleClip = sparkle;
  for (const bool effect : {false, true}) {
    SCOPED_TRACE(effect ? "effect on" : "effect off");
    make({"4.4"});
    // The plus turns the lambda into a plain function pointer, which gives both branches of the
    // conditional a common type.
    ExplodeEffectQuery = effect ? +[] { return true; } : nullptr;
    // Seeded after make, so that numbers drawn while the board is set up do not count.
    plat::crt_srand(9);
    board->ExplodeGroup(1, 1, 4);
    test_rng::Rng reference(9);
    // One cube gives three stars of seven numbers each, so the reference skips 21 draws with the
    // effect on and none with it off. The next number must then agree, which fails if a draw is
    // added or dropped.
    for (int i = 0; i < (effect ? 3 * 7 : 0); ++i) reference.next();
    EXPECT_EQ(plat::crt_rand(), reference.next());
    delete board;
    board = nullptr;
    screen->RemoveAllClips(true);
  }
  delete sparkle;
  GameSparkleClip = nullptr;
}

// A launch from the bottom of column 5 rests in (1, 5) beside the picture's
// row-1 cubes.
struct ScoreCase {
  const char* name;
  std::vector<std::string> picture;
  int mode;
  int coeff;
  uint8_t simulation;
  // The gain of the one launch, not the final score: the test starts from 1000.
  int score;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class Scoring : public BoardTest, public ::testing::WithParamInterface<ScoreCase> {};

// Spare cubes of both colours keep every colour in play.
const std::string kSpares = "2.........1";

// A group of n cubes scores the coefficient times n(n + 1)/2: four give 10 x 10 = 100, five 10 x
// 15 = 150, six 10 x 21 = 210, and four at coefficient 7 give 70.
TEST_P(Scoring, GroupScoresCoefficientTimesTriangle) {
  const ScoreCase& c = GetParam();
  std::vector<std::string> rows = c.picture;
  // Padding to ten rows puts the spares in row 11, away from the group and clear of column 5,
  // where the cube flies.
  rows.resize(10, std::string(11, '.'));
  rows.push_back(kSpares);
  make(rows, 1, c.mode);
  board->m_ScoreCoeff = c.coeff;
  board->m_Simulation = c.simulation;
  board->Score = 1000;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Score - 1000, c.score);
  EXPECT_EQ(board->m_ScoreCoeff, 10) << "back to 10 after the move";
  // Sniper is left out because its popup shows the whole score rather than the gain; a simulation
  // and a launch without gain are not checked for a popup.
  if (!c.simulation && c.mode != PlayMode::Sniper && c.score > 0) {
    EXPECT_EQ(board->m_ScorePopup->m_Value, c.score) << "the popup shows the move's gain";
  }
}

// Sniper adds 1 for a launch, hit or miss. Simulation adds the group's size: 100 + 4 = 104 for a
// hit, 3 for a miss. Both together give 100 + 4 + 1 = 105.
INSTANTIATE_TEST_SUITE_P(
    Table, Scoring,
    ::testing::Values(ScoreCase{"ThreeIsAMiss", {".....11"}, PlayMode::Strategy, 10, 0, 0},
                      ScoreCase{"Four", {".....111"}, PlayMode::Strategy, 10, 0, 100},
                      ScoreCase{"Five", {".....111", ".....1"}, PlayMode::Strategy, 10, 0, 150},
                      ScoreCase{"Six", {".....111", ".....11"}, PlayMode::Strategy, 10, 0, 210},
                      ScoreCase{"Coefficient", {".....111"}, PlayMode::Arcade, 7, 0, 70},
                      ScoreCase{"SniperCountsLaunches", {".....111"}, PlayMode::Sniper, 10, 0, 1},
                      ScoreCase{"SniperMissCountsToo", {".....11"}, PlayMode::Sniper, 10, 0, 1},
                      ScoreCase{"SimulationAddsGroupSize", {".....111"}, PlayMode::Strategy, 10, 1, 104},
                      ScoreCase{"SimulationMissAddsGroupSize", {".....11"}, PlayMode::Strategy, 10, 1, 3},
                      ScoreCase{"SimulationSniperScoresGroups", {".....111"}, PlayMode::Sniper, 10, 1, 105}));

// The launched 1 strikes the 2 at (6,2), drives it to (6,11) and rests at (6,10). Each then
// completes a vertical group of four, in columns 11 and 10, worth 100 apiece.
TEST_F(Scoring, PushedCubesGroupExplodesToo) {
  make({"",  //
        "",  //
        "",  //
        ".........1",  //
        ".........12",  //
        ".2.........",  //
        ".........12",  //
        "..........2",  //
        "", "", "1.2"});
  ASSERT_TRUE(launch(BoardSide::Left, 6, 0));
  EXPECT_EQ(board->Score, 200) << "two groups of four";
  EXPECT_EQ(board->m_ScorePopup->m_Value, 200);
  EXPECT_EQ(board->Count, 12) << "no miss";
  EXPECT_EQ(board->CubeAt(6, 10), nullptr);
  EXPECT_EQ(board->CubeAt(6, 11), nullptr);
}

TEST_F(Scoring, ArcadeCoefficientFallsWhileThePlayerWaits) {
  make({".....111", "", "", "", "", "", "", "", "", "", kSpares}, 1, PlayMode::Arcade);
  // Each drop needs 34 ticks: the accumulator must pass 1000 ms.
  for (int tick = 0; tick < 3 * 34; ++tick) board->Tick(kTick);
  EXPECT_EQ(board->m_ScoreCoeff, 7);
  // A drop clears the accumulator instead of carrying the rest over, which is why every drop takes
  // the full 34 ticks.
  EXPECT_EQ(board->m_ArcadeMs, 0);
  board->VV = 100;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  // The coefficient is still 7 when the group scores: 7 x 10 = 70. A fourth drop during the flight
  // would make it 60.
  EXPECT_EQ(board->Score, 70);
  EXPECT_EQ(board->m_ScoreCoeff, 10);
}

TEST_F(Scoring, HugeStoredCoefficientSaturatesTheScore) {
  make({".....111", "", "", "", "", "", "", "", "", "", kSpares});
  // Ten times this is 3,000,000,000, beyond what 32 signed bits hold, so the sum has to stop at
  // the limit instead of wrapping to a negative score.
  board->m_ScoreCoeff = 300000000;
  board->Score = 5;
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Score, INT32_MAX);
}

TEST_F(Scoring, HugeStoredArcadeAccumulatorStillLowersTheCoefficient) {
  make({}, 1, PlayMode::Arcade);
  // Adding even one tick to this value would overflow. The outcome must be a single drop, from 10
  // to 9, however large the stored time is.
  board->m_ArcadeMs = INT32_MAX;
  board->Tick(kTick);
  EXPECT_EQ(board->m_ArcadeMs, 0);
  EXPECT_EQ(board->m_ScoreCoeff, 9);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

using Popups = BoardTest;

TEST_F(Popups, MissShowsTheCountBeforeTheMiss) {
  for (int mode : {PlayMode::Strategy, PlayMode::Sniper}) {
    make({".....11", "", "", "", "", "", "", "", "", "", kSpares}, 1, mode);
    board->Count = 7;
    board->Score = 30;
    ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
    EXPECT_TRUE(board->m_MissPopup->m_Visible) << mode;
    // The miss lowers Count to 6, but the popup keeps the value from before.
    EXPECT_EQ(board->m_MissPopup->m_Value, 7) << mode;
    EXPECT_EQ(board->m_MissPopup->m_Velocity.y, 1) << mode;
    EXPECT_EQ(board->m_ScorePopup->m_Visible, mode == PlayMode::Sniper) << mode;
    if (mode == PlayMode::Sniper) {
      // 30 plus 1 for the launch: in Sniper the popup shows the total.
      EXPECT_EQ(board->m_ScorePopup->m_Value, 31);
    }
  }
}

TEST_F(Popups, ScorePopupFadesOutInAboutASecond) {
  make({".....111", "", "", "", "", "", "", "", "", "", kSpares});
  board->Launch(BoardSide::Down, 13, 5);
  // Ticked by hand so that the loop ends as soon as the move does, and the fade is timed from
  // there.
  while (board->m_MoveRunning) {
    board->Tick(kTick);
    screen->Tick(kTick);
  }
  ASSERT_TRUE(board->m_ScorePopup->m_Visible);
  EXPECT_EQ(board->m_ScorePopup->m_Velocity.y, -1);
  // 0.2 a millisecond: past 240 after 1205 ms.
  for (int ms = 0; ms < 1200; ms += kTick) board->Tick(kTick);
  EXPECT_TRUE(board->m_ScorePopup->m_Visible);
  board->Tick(kTick);
  EXPECT_FALSE(board->m_ScorePopup->m_Visible);
}

}  // namespace
}  // namespace board_test
