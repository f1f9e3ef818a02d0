// One-step undo through the "UNDO" text.

#include <gtest/gtest.h>

#include "controller_test_util.h"
#include "engine/cliptext/clip_string.h"

namespace controller_test {
namespace {

class UndoTest : public ::testing::Test {
 protected:
  void Start(int kind, int mode) {
    ASSERT_TRUE(f.StartGame(kind, mode));
    f.Tick();
    ASSERT_TRUE(f.TickUntilSettled());
  }

  host_test::HostFixture f;
};

// The move before the undo brought a wave: board, counters, the due-wave
// flag and the log length are those of before the launch.
TEST_F(UndoTest, UndoAfterAWaveBringsBackBoardCountersAndLog) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  test_rng::Rng rng(2);
  AVorlixGame& game = *f.Game();
  for (int attempt = 0; attempt < 40; ++attempt) {
    // The next miss runs out the allowance and brings a wave.
    game.m_Board->Count = 0;
    const BoardState before = state_of(f);
    ASSERT_TRUE(play_move(f, rng));
    if (game.m_MoveLog.size() == before.log_size + kMoveValues) continue;
    ASSERT_GT(game.m_MoveLog.size(), before.log_size + kMoveValues + kWaveHeadValues);
    ASSERT_TRUE(undo_offered(game));
    click_text(f, *game.m_UndoText);
    EXPECT_EQ(state_of(f), before) << picture_text(f.Picture()) << picture_text(before.picture);
    EXPECT_EQ(shown(game.m_CountCounter), 0);
    EXPECT_EQ(shown(game.m_MaxCountCounter), before.maxcount);
    // A second click does nothing.
    const BoardState undone = state_of(f);
    ASSERT_TRUE(f.TickUntilSettled());
    click_text(f, *game.m_UndoText);
    EXPECT_EQ(state_of(f), undone);
    EXPECT_FALSE(game.m_SnapshotAvailable);
    return;
  }
  FAIL() << "no move brought a wave";
}

// Undo while the cube still travels: the board before the launch, nothing
// in flight, and the log without the half-written record.
TEST_F(UndoTest, UndoWhileAMoveIsInFlightTakesTheLaunchBack) {
  Start(GameRules::SmartMix, PlayMode::Sniper);
  test_rng::Rng rng(6);
  ASSERT_TRUE(play_move(f, rng));
  AVorlixGame& game = *f.Game();
  const BoardState before = state_of(f);
  const int score = game.m_Score;
  const EdgeLaunch pick = offered_edges(game).back();
  ASSERT_TRUE(f.ClickEdge(pick.side, pick.Position()));
  f.Tick(2);
  ASSERT_TRUE(game.m_MoveInFlight);
  ASSERT_EQ(game.m_MoveLog.size(), before.log_size + kMoveValues - 1);
  click_text(f, *game.m_UndoText);
  EXPECT_FALSE(game.m_MoveInFlight);
  EXPECT_EQ(state_of(f), before);
  EXPECT_EQ(game.m_Board->m_Launched, nullptr);
  f.Tick();
  EXPECT_EQ(game.m_Score, score);
  // Play goes on and logs whole records.
  ASSERT_TRUE(play_move(f, rng));
  expect_move_records(game.m_MoveLog, before.log_size, game, false);
}

TEST_F(UndoTest, UndoWithoutASnapshotOnlyPassesTheClickOn) {
  Start(GameRules::Unicolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  game.m_UndoText->Restore();
  const BoardState before = state_of(f);
  click_text(f, *game.m_UndoText);
  EXPECT_EQ(state_of(f), before);
  EXPECT_FALSE(NewGameRequested);
}

TEST_F(UndoTest, ArcadeOffersNoUndo) {
  Start(GameRules::Unicolor, PlayMode::Arcade);
  AVorlixGame& game = *f.Game();
  EXPECT_FALSE(game.m_UndoText->m_Visible);
  f.Click(300, 300);
  test_rng::Rng rng(1);
  ASSERT_TRUE(play_move(f, rng));
  EXPECT_FALSE(game.m_UndoText->m_Visible);
  EXPECT_FALSE(undo_offered(game));
}

// Kept as built: a board whose score passed 9,999,999 is refused by the
// undo, which then starts a new game instead.
TEST_F(UndoTest, UndoOfAScoreAbove9999999StartsANewGame) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  game.m_Board->Score = 10000000;
  test_rng::Rng rng(3);
  ASSERT_TRUE(play_move(f, rng));
  click_text(f, *game.m_UndoText);
  EXPECT_FALSE(NewGameRequested) << "the restore's tick has started the new game";
  EXPECT_EQ(game.m_MoveLog.size(), kHeaderValues);
  EXPECT_EQ(game.m_Score, 0);
}

}  // namespace
}  // namespace controller_test
