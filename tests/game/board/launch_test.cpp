// Launches played through the real board until their cubes rest: empty
// lines, pushes, blocked pushes, the far edge, refused launches, and the end
// test.

#include <ostream>

#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

// Rows and columns count from 1 to 11, as on the board; the ring around them has no place in a
// picture.
struct Cell {
  int row, col, colour;
};

// The launch position lies outside the grid: row 13 for Down, row 0 for Up, column 0 for Left and
// column 13 for Right. The other coordinate names the line the cube flies along.
struct LaunchCase {
  const char* name;
  std::vector<Cell> before;
  int side, row, col;
  std::vector<Cell> after;  // the launched cube has colour 1
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

// Fills all 11 rows to full width, so that the result can be compared directly with what picture()
// reads from the board. The digit is written straight from the colour, so colours must stay below
// 10.
std::vector<std::string> picture_of(const std::vector<Cell>& cells) {
  std::vector<std::string> rows(11, std::string(11, '.'));
  for (const Cell& c : cells) rows[c.row - 1][c.col - 1] = static_cast<char>('0' + c.colour);
  return rows;
}

class LaunchAndRest : public BoardTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchAndRest, CubesRestInTheirCells) {
  const LaunchCase& c = GetParam();
  make(picture_of(c.before), 1);
  board->Launch(c.side, c.row, c.col);
  ASSERT_TRUE(board->m_MoveRunning);
  ASSERT_TRUE(settle());
  EXPECT_EQ(picture(), picture_of(c.after));
  expect_cubes_in_place();
  // The move must let go of both cubes and reset the struck cell to -1.
  EXPECT_EQ(board->m_Launched, nullptr);
  EXPECT_EQ(board->m_Struck, nullptr);
  EXPECT_EQ(board->m_StruckRow, -1);
  EXPECT_EQ(board->m_StruckCol, -1);
  // A new board starts with a Count of 12, and none of the cases leaves four of a colour together.
  EXPECT_EQ(board->Count, 11) << "nothing exploded: one miss";
}

// A struck cube slides until the next cube or the last inner cell stops it, and the launched one
// rests right behind it. With cubes in columns 3 and 8, the first goes to 7 and the launched cube
// to 6. If the struck cube cannot move, the launched one stops in front of it, as in column 2
// before cubes in 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchAndRest,
    ::testing::Values(
        LaunchCase{"EmptyColumnFromBottom", {}, BoardSide::Down, 13, 5, {{1, 5, 1}}},
        LaunchCase{"EmptyColumnFromTop", {}, BoardSide::Up, 0, 5, {{11, 5, 1}}},
        LaunchCase{"EmptyRowFromRight", {}, BoardSide::Right, 5, 13, {{5, 1, 1}}},
        LaunchCase{"EmptyRowFromLeft", {}, BoardSide::Left, 5, 0, {{5, 11, 1}}},
        LaunchCase{"PushesToFarInnerCell", {{6, 5, 2}}, BoardSide::Left, 6, 0, {{6, 10, 1}, {6, 11, 2}}},
        LaunchCase{"PushesOnToNextCube", {{6, 3, 2}, {6, 8, 3}}, BoardSide::Left, 6, 0,
                   {{6, 6, 1}, {6, 7, 2}, {6, 8, 3}}},
        LaunchCase{"BlockedPushStopsBefore", {{6, 3, 2}, {6, 4, 3}}, BoardSide::Left, 6, 0,
                   {{6, 2, 1}, {6, 3, 2}, {6, 4, 3}}},
        LaunchCase{"TouchingCubeIsPushedToFarInnerCell", {{11, 4, 2}}, BoardSide::Down, 13, 4,
                   {{1, 4, 2}, {2, 4, 1}}},
        LaunchCase{"StruckOnFarInnerCellStays", {{1, 4, 2}}, BoardSide::Down, 13, 4, {{1, 4, 2}, {2, 4, 1}}},
        LaunchCase{"PushDownToNextCube", {{3, 7, 2}, {9, 7, 3}}, BoardSide::Up, 0, 7,
                   {{7, 7, 1}, {8, 7, 2}, {9, 7, 3}}},
        LaunchCase{"PushLeftToFarInnerCell", {{4, 9, 2}}, BoardSide::Right, 4, 13, {{4, 1, 2}, {4, 2, 1}}},
        LaunchCase{"BlockedAtFirstCellFromRight", {{7, 10, 2}, {7, 9, 3}}, BoardSide::Right, 7, 13,
                   {{7, 11, 1}, {7, 10, 2}, {7, 9, 3}}}));

TEST_F(LaunchAndRest, EmptyLineRecordsTheFarEdgeAsStruckCell) {
  make({});
  board->Launch(BoardSide::Down, 13, 3);
  // With nothing to strike, the target is the ring cell beyond the line, here (0,3), so the cube
  // comes to rest one short of it in (1,3).
  EXPECT_EQ(board->m_StruckRow, 0);
  EXPECT_EQ(board->m_StruckCol, 3);
  board->Launch(BoardSide::Up, 0, 3);  // ignored: a move runs
  // An accepted launch from the top would have moved the struck row to the bottom edge.
  EXPECT_EQ(board->m_StruckRow, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(picture(), picture_of({{1, 3, 1}}));
}

// A cube in the first cell alone does not block, since it can be pushed away. Only when the second
// cell is taken too is there no room to enter.
TEST_F(LaunchAndRest, LaunchWithBothFirstCellsTakenIsRefused) {
  make(picture_of({{6, 1, 2}, {6, 2, 3}}));
  const size_t clips = screen->m_Clips.size();
  EXPECT_FALSE(board->CanLaunch(BoardSide::Left, 6, 0));
  board->Launch(BoardSide::Left, 6, 0);
  EXPECT_FALSE(board->m_MoveRunning);
  EXPECT_EQ(board->m_Launched, nullptr);
  EXPECT_EQ(screen->m_Clips.size(), clips);
  // Ticking on shows that the refused call left nothing behind that starts moving later.
  for (int i = 0; i < 10; ++i) board->Tick(kTick), screen->Tick(kTick);
  EXPECT_EQ(picture(), picture_of({{6, 1, 2}, {6, 2, 3}}));
  EXPECT_EQ(board->Count, 12) << "a refused launch is no miss";
}

TEST_F(LaunchAndRest, PositionsOffTheEdgeAreRefused) {
  make({});
  // Lines run from 1 to 11, so 0 and 12 are the first values outside on either end.
  for (int p : {0, 12, 13, -1}) {
    EXPECT_FALSE(board->CanLaunch(BoardSide::Up, 0, p)) << p;
    EXPECT_FALSE(board->CanLaunch(BoardSide::Left, p, 0)) << p;
  }
  // Sides run from 1 to 4; the position itself would be valid for a launch from the top.
  EXPECT_FALSE(board->CanLaunch(0, 0, 5));
  EXPECT_FALSE(board->CanLaunch(5, 0, 5));
}

TEST_F(LaunchAndRest, FastSimulationSpeedStillLandsOnCells) {
  make(picture_of({{6, 3, 2}, {6, 8, 3}}));
  board->VV = 500.0;
  board->m_Simulation = 1;
  board->Launch(BoardSide::Left, 6, 0);
  // With steps this long a cube can pass its target within one tick, so it has to be set back onto
  // its cell. The limit of 20 turns keeps a move that never ends from hanging the test.
  for (int i = 0; i < 20 && board->m_MoveRunning; ++i) {
    screen->Tick(1550);
    board->Tick(1550);
  }
  EXPECT_FALSE(board->m_MoveRunning);
  EXPECT_EQ(picture(), picture_of({{6, 6, 1}, {6, 7, 2}, {6, 8, 3}}));
  expect_cubes_in_place();
}

using EndTest = BoardTest;

TEST_F(EndTest, GameIsOverWhenNoLaunchIsPossible) {
  // Every line blocked at its first two cells from both ends.
  std::vector<std::string> full(11, std::string(11, '.'));
  // Even rows alternate 1 and 2, odd rows 4 and 3, so no two cubes that share a side have the same
  // colour.
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) full[r][c] = static_cast<char>('1' + (r + c) % 2 + (r % 2) * 2);
  make(full);
  board->m_MoveRunning = 1;
  EXPECT_TRUE(board->IsGameOver());
  // The end test also stops a running move, which is why it was set by hand above.
  EXPECT_FALSE(board->m_MoveRunning);
  // One free cell next to the edge is enough to go on.
  screen->RemoveClip(board->m_Cells[AGameField::CellIndex(11, 6)], true);
  // Removing the clip does not empty the cell, so this is done by hand; otherwise the grid would
  // keep a pointer to a removed cube.
  board->m_Cells[AGameField::CellIndex(11, 6)] = nullptr;
  EXPECT_FALSE(board->IsGameOver());
}

// FinalCount at -1 ends the game even though launches are still possible, and so does a board
// without cubes.
TEST_F(EndTest, FinalCountMinusOneOrAnEmptyBoardEndTheGame) {
  make({".....1"});
  EXPECT_FALSE(board->IsGameOver());
  board->FinalCount = -1;
  EXPECT_TRUE(board->IsGameOver());
  make({});
  EXPECT_TRUE(board->IsGameOver());
  EXPECT_TRUE(board->IsBoardEmpty());
}

}  // namespace
}  // namespace board_test
