// The board's construction, start position, trial copies and teardown.

#include "engine/cliptext/clip_num.h"
#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

using BoardModel = BoardTest;

// Levels 0 and 1 allow the same 12 misses, level 2 allows 8 and level 3 allows 4. Only level 0
// starts with three colours in play instead of six.
TEST_F(BoardModel, NewBoardCounters) {
  for (auto [level, misses] : {std::pair{0, 12}, {1, 12}, {2, 8}, {3, 4}}) {
    AGameField b(screen.get(), GameRules::SmartMix, level, PlayMode::Strategy);
    EXPECT_EQ(b.Count, misses);
    EXPECT_EQ(b.maxcount, misses);
    EXPECT_EQ(b.maxcountforlevel, misses);
    EXPECT_EQ(b.NewCubes, 4);
    EXPECT_EQ(b.FinalCount, -10);
    EXPECT_EQ(b.m_ScoreCoeff, 10);
    EXPECT_EQ(b.VV, 9.0);
    EXPECT_EQ(b.CountColoursInPlay(), level == 0 ? 3 : 6);
    EXPECT_FALSE(b.m_ScorePopup->m_Visible);
    EXPECT_FALSE(b.m_MissPopup->m_Visible);
    EXPECT_EQ(b.m_MissesText, nullptr);
  }
}

TEST_F(BoardModel, StartPositionFadesIn) {
  make({});
  board->FillInitialCubes();
  EXPECT_FALSE(CubesFadingIn) << "the explosion effect is off";
  for (const ACube* cube : board->m_Cells) {
    if (!cube) continue;
    EXPECT_EQ(cube->m_Transparency, 250);
    EXPECT_EQ(cube->m_FadeStep, -10);
    EXPECT_FALSE(cube->m_Moving);
  }
  // The fade moves one step a tick: 25 steps of -10 bring 250 to exactly 0.
  for (int i = 0; i < 25; ++i) screen->Tick(kTick);
  const ACube* corner = board->CubeAt(1, 1);
  EXPECT_EQ(corner->m_Transparency, 0);
  // One tick past the end must hold at 0 rather than go negative, and must leave the step cleared.
  screen->Tick(kTick);
  EXPECT_EQ(corner->m_Transparency, 0);
  EXPECT_EQ(corner->m_FadeStep, 0);
}

TEST_F(BoardModel, CopyForSimulationDrawsNothingAndSharesNoCube) {
  make({"123", "", "..4"}, 5);
  board->Score = 77;
  // Colour 6 is neither in the picture nor on a side, so finding it in the copy shows that the
  // flags are copied, not recounted from the cubes.
  board->m_InPlay[6] = 1;
  OEngine scratch(&window, 0, 0, 800, 600);
  scratch.m_DrawMode = EngineDrawMode::None;
  plat::crt_srand(4);
  Rng rng(4);
  AGameField* copy = AGameField::CopyForSimulation(*board, &scratch);
  // The first number drawn after the copy is the seed's first, so copying used up no random draws.
  EXPECT_EQ(plat::crt_rand(), rng.next());
  EXPECT_EQ(copy->Score, 77);
  EXPECT_EQ(copy->m_CurrentDown, 5);
  EXPECT_TRUE(copy->m_InPlay[6]);
  EXPECT_FALSE(copy->m_Simulation);
  EXPECT_EQ(copy->m_ScorePopup, nullptr);
  // One clip for each of the picture's four cubes; the copy adds no popups.
  EXPECT_EQ(scratch.m_Clips.size(), 4u);
  for (int i = 0; i < GridCells; ++i) {
    if (!board->m_Cells[i]) {
      EXPECT_EQ(copy->m_Cells[i], nullptr);
      continue;
    }
    ASSERT_NE(copy->m_Cells[i], nullptr);
    EXPECT_NE(copy->m_Cells[i], board->m_Cells[i]);
    EXPECT_EQ(copy->m_Cells[i]->m_Colour, board->m_Cells[i]->m_Colour);
    EXPECT_EQ(copy->m_Cells[i]->m_X, board->m_Cells[i]->m_X);
  }
  // A trial as the demo plays it leaves the real board alone.
  copy->m_Simulation = 1;
  copy->VV = 500;
  // The 5 enters column 3 from above and takes row 1, pushing the 3 into the gap at row 2; the 4
  // in row 3 stays put.
  copy->Launch(BoardSide::Up, 0, 3);
  for (int i = 0; i < 10 && copy->m_MoveRunning; ++i) {
    scratch.Tick(1550);
    copy->Tick(1550);
  }
  ASSERT_FALSE(copy->m_MoveRunning);
  const std::vector<std::string> want = {"125", "..3", "..4"};
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 3; ++r) {
      const ACube* cube = copy->CubeAt(r, c);
      EXPECT_EQ(cube ? '0' + cube->m_Colour : '.', want[r - 1][c - 1]) << r << "," << c;
    }
  }
  EXPECT_EQ(board->CubeAt(2, 3), nullptr) << "the real board did not move";
  delete copy;
  EXPECT_TRUE(scratch.m_Clips.empty());
}

TEST_F(BoardModel, DestructorTakesEveryCubeOffItsScreen) {
  make({".....111", "", "", "", "", "", "", "", "", "", "2.........1"});
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  board->Launch(BoardSide::Down, 13, 5);  // a move in flight
  board->Tick(kTick);
  ASSERT_TRUE(board->m_MoveRunning);
  board->Launch(BoardSide::Down, 13, 7);
  board->ExplodeGroup(11, 1, 2);  // a cube fading out
  delete board;
  // TearDown deletes board as well, so the pointer must be null by then.
  board = nullptr;
  EXPECT_TRUE(screen->m_Clips.empty());
}

TEST_F(BoardModel, ClearBoardRemovesGridAndLaunchedCubes) {
  make({"1.2", "3"});
  // No tick follows, so the launched cube is still on its way when the board is cleared.
  board->Launch(BoardSide::Left, 5, 0);
  board->ClearBoard();
  EXPECT_TRUE(board->IsBoardEmpty());
  EXPECT_EQ(board->m_Launched, nullptr);
  // Other clips, such as the popups, may stay on the screen, so the list is searched for cubes
  // instead of being expected empty.
  for (const OClip* clip : screen->m_Clips) EXPECT_EQ(dynamic_cast<const ACube*>(clip), nullptr);
}

}  // namespace
}  // namespace board_test
