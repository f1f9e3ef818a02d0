// Whole games of every kind and mode, each to "Game over!" by clicks on the
// edge buttons chosen by the test's own generator, checked at every settled
// move; then the finished game is replayed to its final board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_util.h"
#include "engine/screen/engine.h"
#include "game/host/game_host.h"
#include "game/running/game_state.h"
#include "plat/rand.h"

namespace controller_test {
namespace {

struct GameCase {
  int kind, mode, level;
  int draw_mode;
  const char* name;
};

const GameCase kCases[] = {
    {GameRules::Unicolor, PlayMode::Strategy, SkillLevel::Easyride, EngineDrawMode::None, "UnicolorStrategy"},
    {GameRules::Unicolor, PlayMode::Arcade, SkillLevel::Novice, EngineDrawMode::None, "UnicolorArcade"},
    {GameRules::Unicolor, PlayMode::Sniper, SkillLevel::Expert, EngineDrawMode::None, "UnicolorSniper"},
    {GameRules::Unicolor, PlayMode::Shootout, SkillLevel::Master, EngineDrawMode::Dirty, "UnicolorShootout"},
    {GameRules::Quadcolor, PlayMode::Strategy, SkillLevel::Novice, EngineDrawMode::None, "QuadcolorStrategy"},
    {GameRules::Quadcolor, PlayMode::Arcade, SkillLevel::Expert, EngineDrawMode::None, "QuadcolorArcade"},
    {GameRules::Quadcolor, PlayMode::Sniper, SkillLevel::Master, EngineDrawMode::None, "QuadcolorSniper"},
    {GameRules::Quadcolor, PlayMode::Shootout, SkillLevel::Easyride, EngineDrawMode::None, "QuadcolorShootout"},
    {GameRules::SmartMix, PlayMode::Strategy, SkillLevel::Expert, EngineDrawMode::None, "SmartMixStrategy"},
    {GameRules::SmartMix, PlayMode::Arcade, SkillLevel::Master, EngineDrawMode::None, "SmartMixArcade"},
    {GameRules::SmartMix, PlayMode::Sniper, SkillLevel::Easyride, EngineDrawMode::None, "SmartMixSniper"},
    {GameRules::SmartMix, PlayMode::Shootout, SkillLevel::Novice, EngineDrawMode::None, "SmartMixShootout"},
    {GameRules::AdvancedMix, PlayMode::Strategy, SkillLevel::Master, EngineDrawMode::None, "AdvancedMixStrategy"},
    {GameRules::AdvancedMix, PlayMode::Arcade, SkillLevel::Easyride, EngineDrawMode::None, "AdvancedMixArcade"},
    {GameRules::AdvancedMix, PlayMode::Sniper, SkillLevel::Novice, EngineDrawMode::None, "AdvancedMixSniper"},
    {GameRules::AdvancedMix, PlayMode::Shootout, SkillLevel::Expert, EngineDrawMode::None, "AdvancedMixShootout"},
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

constexpr int kMostMoves = 2000;
constexpr int kUndoEvery = 7;

class WholeGameTest : public ::testing::TestWithParam<GameCase> {
 protected:
  // A new game of the case's kind, mode and level, the level chosen in the
  // options dialog as a player would.
  void StartCase(const GameCase& c) {
    ASSERT_TRUE(f.StartGame(c.kind, c.mode));
    f.SetDrawMode(c.draw_mode);
    f.Tick();
    if (c.level != SkillLevel::Easyride) {
      f.Options()->ShowGame();
      f.Options()->m_ChosenLevel = c.level;
      f.CloseOptions(0);
    }
    plat::crt_srand(static_cast<unsigned>(1000 + c.kind * 10 + c.mode));
    NewGameRequested = 1;
    f.Tick();
    ASSERT_EQ(f.Game()->m_Level, c.level);
    ASSERT_EQ(f.Game()->m_Board->GameMode, c.level);
    ASSERT_EQ(f.Game()->m_MoveLog.size(), kHeaderValues);
    if (c.mode == PlayMode::Arcade) {
      ASSERT_TRUE(f.Game()->m_Paused);
      EXPECT_EQ(f.Game()->m_PlayText->m_Text, "start");
      f.Click(300, 300);
      ASSERT_FALSE(f.Game()->m_Paused);
    }
    ASSERT_TRUE(f.TickUntilSettled());
  }

  // Undo brings back the board, counters, due wave and log length of
  // before the move, once.
  void UndoAndCheck(const BoardState& before) {
    AVorlixGame& game = *f.Game();
    ASSERT_TRUE(undo_offered(game));
    click_text(f, *game.m_UndoText);
    EXPECT_EQ(state_of(f), before) << picture_text(f.Picture());
    EXPECT_EQ(shown(game.m_CountCounter), before.count);
    EXPECT_EQ(shown(game.m_MaxCountCounter), before.maxcount);
    EXPECT_FALSE(game.m_SnapshotAvailable);
    ASSERT_TRUE(f.TickUntilSettled());
  }

  // Plays to the game-over text; returns the number of moves made.
  int PlayToGameOver(const GameCase& c) {
    test_rng::Rng rng(7 + static_cast<uint32_t>(c.kind * 4 + c.mode));
    int moves = 0;
    for (; moves < kMostMoves && f.Host().m_State != MainScreenState::GameOverShown; ++moves) {
      AVorlixGame& game = *f.Game();
      const std::vector<EdgeLaunch> edges = offered_edges(game);
      if (edges.empty()) {
        ADD_FAILURE() << "no button while the game runs";
        break;
      }
      const EdgeLaunch pick = edges[static_cast<size_t>(rng.below(static_cast<int>(edges.size())))];
      const BoardState before = state_of(f);
      EXPECT_TRUE(f.ClickEdge(pick.side, pick.Position()));
      EXPECT_TRUE(game.m_MoveInFlight);
      EXPECT_TRUE(f.TickUntilSettled()) << "move " << moves;
      const bool ended = f.Host().m_State == MainScreenState::GameOverShown;
      expect_move_records(game.m_MoveLog, before.log_size, game, ended);
      EXPECT_EQ(game.m_ScoreText->m_Text, std::to_string(game.m_Score));
      if (ended) break;
      if (c.mode != PlayMode::Arcade && moves % kUndoEvery == kUndoEvery - 1) UndoAndCheck(before);
      if (HasFatalFailure()) break;
    }
    return moves;
  }

  // Once the replay's last record is applied the board, and outside Arcade
  // the score, are the final ones; a click then ends the replay and brings
  // the finished game back.
  void ReplayAndCheck(const GameCase& c, const std::vector<std::string>& final_picture, int final_score,
                      int final_state) {
    AVorlixGame& game = *f.Game();
    ASSERT_TRUE(replay_to_last_record(f)) << "the replay ended before its last record";
    EXPECT_EQ(f.Picture(), final_picture) << picture_text(f.Picture()) << "\n" << picture_text(final_picture);
    if (c.mode != PlayMode::Arcade) {
      ASSERT_NE(game.m_Board, nullptr);
      EXPECT_EQ(game.m_Board->Score, final_score);
    }
    f.Click(300, 300);
    EXPECT_FALSE(game.m_Replaying);
    if (final_state == GameState::Over) {
      EXPECT_EQ(f.Picture(), final_picture);
    }
  }

  host_test::HostFixture f;
};

TEST_P(WholeGameTest, PlaysToGameOverAndReplaysToItsFinalBoard) {
  const GameCase& c = GetParam();
  StartCase(c);
  if (HasFatalFailure()) return;
  const int moves = PlayToGameOver(c);
  if (HasFatalFailure()) return;
  AVorlixGame& game = *f.Game();
  ASSERT_EQ(f.Host().m_State, MainScreenState::GameOverShown) << "after " << moves << " moves";
  EXPECT_GT(moves, 0);
  EXPECT_EQ(game.m_OldGame, SpaceVorlix::move_log::to_text(game.m_MoveLog));
  EXPECT_TRUE(game.m_OldGameAvailable);
  EXPECT_EQ(button_count(game), 0);
  EXPECT_TRUE(f.Host().m_GameControls.empty());
  const int state = game.GetGameState();
  EXPECT_NE(state, GameState::Playing);
  const std::vector<std::string> final_picture = f.Picture();
  ReplayAndCheck(c, final_picture, game.m_Score, state);
  f.KeepFiles(std::string("WholeGame_") + c.name, {game.m_OldGame});
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndMode, WholeGameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GameCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace controller_test
