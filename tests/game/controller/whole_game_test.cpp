// Whole games of every kind and mode, each to "Game over!" by clicks on the
// edge buttons chosen by the test's own generator, checked at every settled
// move; the game is saved midway and at its end as the game-over dialog
// saves it; then the finished game is replayed to its final board. With
// VORLIX_TEST_SAVE_DIR set both save files stay there with the game's log,
// for a reader outside the program to decode and play again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_util.h"
#include "engine/screen/engine.h"
#include "game/host/game_host.h"
#include "game/running/game_state.h"
#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"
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
// The move after which the game is saved midway.
constexpr int kMidGameMove = 3;
constexpr const char* kPlayerName = "Tester";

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
      if (moves == kMidGameMove) SaveMidGame(c);
      if (c.mode != PlayMode::Arcade && moves % kUndoEvery == kUndoEvery - 1) UndoAndCheck(before);
      if (HasFatalFailure()) break;
    }
    return moves;
  }

  std::string KeptName(const GameCase& c) const { return std::string("WholeGame_") + c.name; }

  std::string SaveFile(const GameCase& c) const {
    return "save/Vorlix_" + std::to_string(c.kind) + "_" + std::to_string(c.mode) + ".sav";
  }

  // A save of the running game between two moves: its log so far, its
  // board and its score, read back as the program reads them.
  void SaveMidGame(const GameCase& c) {
    AVorlixGame& game = *f.Game();
    game.SaveGame();
    OConfig save = read_save(SaveFile(c));
    EXPECT_EQ(save.GetString("Game.CurrentGameReplay", ""), SpaceVorlix::move_log::to_text(game.m_MoveLog));
    EXPECT_EQ(save.GetInt("Game.Options.Score", -1), game.m_Score);
    EXPECT_EQ(save.GetInt("Game.GameField.Score", -1), game.m_Score);
    EXPECT_EQ(save.GetInt("Game.Options.NewGameNeeded", -1), 0);
    f.KeepFile(KeptName(c), SaveFile(c), "mid_game.sav");
    m_MidGameSaved = true;
  }

  // The game-over dialog's OK with a name: the score enters the Top-10
  // table and the game is saved with its log as the old game; the next
  // tick starts a new game.
  void SaveAtGameOver(const GameCase& c, int final_score, int final_state) {
    AVorlixGame& game = *f.Game();
    const std::string log = SpaceVorlix::move_log::to_text(game.m_MoveLog);
    f.GameOverStep(std::string(kPlayerName));
    OConfig save = read_save(SaveFile(c));
    EXPECT_EQ(save.GetString("Game.OldGame", ""), log);
    EXPECT_EQ(save.GetString("Game.CurrentGameReplay", ""), log);
    EXPECT_EQ(save.GetInt("Game.Options.Score", -1), final_score);
    EXPECT_EQ(save.GetInt("Game.Options.NewGameNeeded", -1), 1);
    // A cleared board is gone and writes no board keys.
    EXPECT_EQ(save.GetInt("Game.GameField.Score", -1), final_state == GameState::Cleared ? -1 : final_score);
    TScoresTable table;
    table.ParseText(save.GetString("Game.Scores.Table", ""));
    ASSERT_EQ(table.GetRecords().size(), 1u);
    const auto& [stored, record] = *table.GetRecords().begin();
    EXPECT_EQ(top10::shown_score(stored, c.mode == PlayMode::Sniper), final_score);
    EXPECT_EQ(record.m_Name, kPlayerName);
    EXPECT_EQ(record.m_TableId, ScoreTableKeyText(c.kind, c.mode, c.level));
    f.KeepFiles(KeptName(c), {log});
  }

  // Once the replay's last record is applied the board, and outside Arcade
  // the score, are the final ones; a click then ends the replay and brings
  // back the game played before it.
  void ReplayAndCheck(const GameCase& c, const std::vector<std::string>& final_picture, int final_score) {
    AVorlixGame& game = *f.Game();
    const std::vector<std::string> playing = f.Picture();
    const MoveLog log = game.m_MoveLog;
    ASSERT_TRUE(replay_to_last_record(f)) << "the replay ended before its last record";
    EXPECT_EQ(f.Picture(), final_picture) << picture_text(f.Picture()) << "\n" << picture_text(final_picture);
    if (c.mode != PlayMode::Arcade) {
      ASSERT_NE(game.m_Board, nullptr);
      EXPECT_EQ(game.m_Board->Score, final_score);
    }
    f.Click(300, 300);
    EXPECT_FALSE(game.m_Replaying);
    EXPECT_EQ(f.Picture(), playing);
    EXPECT_EQ(game.m_MoveLog, log);
  }

  bool m_MidGameSaved = false;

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
  EXPECT_TRUE(m_MidGameSaved);
  const std::vector<std::string> final_picture = f.Picture();
  const int final_score = game.m_Score;
  SaveAtGameOver(c, final_score, state);
  if (HasFatalFailure()) return;
  f.Tick();
  ASSERT_FALSE(NewGameRequested);
  ASSERT_EQ(game.m_MoveLog.size(), kHeaderValues);
  ReplayAndCheck(c, final_picture, final_score);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndMode, WholeGameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GameCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace controller_test
