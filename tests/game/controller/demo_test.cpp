// The demo player: it plays by itself on a fresh Easyride board, silently
// tries every launch, logs nothing, and hands the player's game back at a
// click or a key.

#include <gtest/gtest.h>

#include <algorithm>

#include "controller_test_util.h"
#include "engine/audio/players.h"
#include "engine/screen/clip_button.h"
#include "platform/headless/headless_audio.h"

namespace controller_test {
namespace {

namespace audio = plat::headless::audio;

int sounds_played() {
  const std::vector<audio::SoundRecord> records = audio::sound_records();
  return static_cast<int>(std::count_if(records.begin(), records.end(), [](const audio::SoundRecord& r) {
    return r.call == audio::SoundCall::PlaySound || r.call == audio::SoundCall::Play;
  }));
}

class DemoTest : public ::testing::Test {
 protected:
  void Start(int kind, int mode, int moves) {
    ASSERT_TRUE(f.StartGame(kind, mode));
    f.Tick();
    if (f.Game()->m_Paused) f.Click(300, 300);
    ASSERT_TRUE(f.TickUntilSettled());
    test_rng::Rng rng(4);
    for (int i = 0; i < moves; ++i) ASSERT_TRUE(play_move(f, rng));
  }

  // Ticks until the demo has launched `count` more moves.
  int RunDemoMoves(int count, const MoveLog& log) {
    AVorlixGame& game = *f.Game();
    int launched = 0;
    for (int i = 0; i < 20000 && launched < count && game.m_Demo; ++i) {
      const bool before = game.m_MoveInFlight;
      f.Tick();
      if (!before && game.m_MoveInFlight) ++launched;
      EXPECT_EQ(game.m_MoveLog, log);
    }
    return launched;
  }

  // Prepares the demo's board for a move on the next tick.
  void ReadyForAMove() {
    FramesSinceMove = AVorlixGame::kTicksBetweenMoves + 1;
    CubesFadingIn = 0;
    BoardSettled = 1;
  }

  host_test::HostFixture f;
};

TEST_F(DemoTest, DemoMovesLeaveTheLogAloneAndAClickBringsTheGameBack) {
  Start(GameRules::Quadcolor, PlayMode::Strategy, 3);
  AVorlixGame& game = *f.Game();
  game.m_Level = SkillLevel::Expert;
  const BoardState player = state_of(f);
  const int score = game.m_Score;
  game.StartDemo(true);
  ASSERT_TRUE(game.m_Demo);
  EXPECT_EQ(game.m_Board->GameMode, SkillLevel::Easyride);
  const MoveLog log = game.m_MoveLog;
  EXPECT_EQ(RunDemoMoves(6, log), 6);
  // A click that no control takes ends the demo.
  f.Click(300, 300);
  EXPECT_FALSE(game.m_Demo);
  EXPECT_EQ(state_of(f), player);
  EXPECT_EQ(game.m_Level, SkillLevel::Expert);
  f.Tick();
  EXPECT_EQ(game.m_Score, score);
  EXPECT_FALSE(game.m_Paused);
}

TEST_F(DemoTest, TheSearchIsSilentAndOnlyTheRealLaunchSounds) {
  Start(GameRules::Unicolor, PlayMode::Strategy, 0);
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  ASSERT_TRUE(f.TickUntilSettled());
  const int before = sounds_played();
  game.DemoMove();
  EXPECT_TRUE(game.m_MoveInFlight);
  EXPECT_EQ(sounds_played(), before + 1);
  EXPECT_TRUE(SoundPlayer.m_Enabled);
}

TEST_F(DemoTest, ArcadeIsPausedWhenTheDemoHandsTheGameBack) {
  Start(GameRules::SmartMix, PlayMode::Arcade, 2);
  AVorlixGame& game = *f.Game();
  const BoardState player = state_of(f);
  game.StartDemo(true);
  EXPECT_FALSE(game.m_Paused);
  const MoveLog log = game.m_MoveLog;
  RunDemoMoves(2, log);
  f.Key('A');
  EXPECT_FALSE(game.m_Demo);
  EXPECT_TRUE(game.m_Paused);
  EXPECT_EQ(state_of(f).log_size, player.log_size);
}

// A click on a control of the host (a frame button) leaves the demo
// running; a click on the board ends it.
TEST_F(DemoTest, AClickOnAFrameButtonDoesNotEndTheDemo) {
  Start(GameRules::Unicolor, PlayMode::Strategy, 0);
  auto* frame_button = new OClipButton;
  frame_button->AddFrame(new OBitmap(40, 40));
  frame_button->SetFrame(0);
  frame_button->m_X = 700;
  frame_button->m_Y = 4;
  f.Host().OEngine::AddControl(frame_button);
  f.Game()->StartDemo(true);
  f.Click(720, 24);
  EXPECT_TRUE(f.Game()->m_Demo);
  f.Click(720, 300);
  EXPECT_FALSE(f.Game()->m_Demo);
}

// Every launch but one position is blocked; the one that launches leaves a
// lower value than the board as it stands. The demo plays that launch.
TEST_F(DemoTest, AtABlockedFallbackTheDemoPlaysTheBestLaunchableCandidate) {
  Start(GameRules::Quadcolor, PlayMode::Strategy, 0);
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  std::vector<std::string> picture(11, std::string(11, '.'));
  for (int r = 1; r <= 11; ++r) {
    for (int c = 1; c <= 11; ++c) {
      const bool full = r <= 2 || r >= 10 || c <= 2 || c >= 10;
      if (full) picture[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = (r + c) % 2 == 0 ? '2' : '3';
    }
  }
  picture[0][5] = '.';
  picture[1][4] = picture[1][5] = picture[1][6] = '1';
  set_board(game, picture, 3);
  ASSERT_EQ(button_count(game), 1);
  ASSERT_NE(game.EdgeButton(BoardSide::Up, 6), nullptr);
  ASSERT_EQ(game.m_Board->Count, 12);
  ReadyForAMove();
  game.DemoMove();
  EXPECT_TRUE(game.m_MoveInFlight);
  EXPECT_EQ(game.m_Board->m_Side, BoardSide::Up);
  EXPECT_EQ(game.EdgeButton(BoardSide::Up, 6), nullptr);
  ASSERT_TRUE(f.TickUntilSettled());
  const std::vector<std::string> after = f.Picture();
  EXPECT_EQ(after[8][5], '1') << picture_text(after);
  EXPECT_EQ(after[7][5], '3') << picture_text(after);
  EXPECT_EQ(after[1][5], '.') << picture_text(after);
  EXPECT_EQ(game.m_Board->Count, 11);
}

// Four launches push the single cube and pair it with the launched one,
// all worth the same: the one examined last (the left edge) is played.
TEST_F(DemoTest, ATieGoesToTheLaterCandidate) {
  Start(GameRules::Quadcolor, PlayMode::Strategy, 0);
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  std::vector<std::string> picture(11, std::string(11, '.'));
  picture[5][5] = '1';
  set_board(game, picture, 1);
  ReadyForAMove();
  game.DemoMove();
  ASSERT_TRUE(game.m_MoveInFlight);
  EXPECT_EQ(game.m_Board->m_Side, BoardSide::Left);
  EXPECT_EQ(game.EdgeButton(BoardSide::Left, 6), nullptr);
  EXPECT_NE(game.EdgeButton(BoardSide::Up, 6), nullptr);
  ASSERT_TRUE(f.TickUntilSettled());
  const std::vector<std::string> after = f.Picture();
  EXPECT_EQ(after[5][10], '1') << picture_text(after);
  EXPECT_EQ(after[5][9], '1') << picture_text(after);
}

// A new game ends a running demo or replay without restoring anything; the
// new game's moves are the player's again, and no wave earned before comes
// with them.
TEST_F(DemoTest, ANewGameDropsTheReplayAndTheWaveDueBefore) {
  Start(GameRules::Unicolor, PlayMode::Shootout, 0);
  test_rng::Rng rng(3);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  f.GameOverStep(std::nullopt);
  f.Tick();
  AVorlixGame& game = *f.Game();
  game.StartReplay(true);
  f.Tick(100);
  ASSERT_TRUE(game.m_Replaying);
  NewCubesDue = 1;
  NewGameRequested = 1;
  f.Tick();
  EXPECT_FALSE(game.m_Replaying);
  EXPECT_FALSE(game.m_ReplayReader);
  EXPECT_FALSE(NewCubesDue);
  EXPECT_EQ(game.m_MoveLog.size(), kHeaderValues);
  EXPECT_TRUE(f.Host().m_PanelClip->m_Visible);
  EXPECT_FALSE(game.m_Board->m_ReplayBoard);
  // No replayed launch comes: the board waits for the player.
  const BoardState fresh = state_of(f);
  f.Tick(200);
  EXPECT_EQ(state_of(f), fresh);
  const int count = game.m_Board->Count;
  ASSERT_TRUE(play_move(f, rng));
  EXPECT_EQ(game.m_MoveLog[kHeaderValues + kMoveValues - 1], 0) << "the first move brought no wave";
  EXPECT_LE(game.m_Board->Count, count);
}

TEST_F(DemoTest, ANewGameDuringTheDemoStartsFreshInsteadOfBringingThePlayersGameBack) {
  Start(GameRules::Quadcolor, PlayMode::Strategy, 3);
  AVorlixGame& game = *f.Game();
  game.m_Level = SkillLevel::Expert;
  game.StartDemo(true);
  ASSERT_TRUE(game.m_Demo);
  ReadyForAMove();
  f.Tick(50);
  NewCubesDue = 1;
  NewGameRequested = 1;
  f.Tick();
  EXPECT_FALSE(game.m_Demo);
  EXPECT_FALSE(NewCubesDue);
  EXPECT_EQ(game.m_Score, 0);
  EXPECT_EQ(game.m_MoveLog.size(), kHeaderValues);
  EXPECT_TRUE(f.Host().m_PanelClip->m_Visible);
  EXPECT_EQ(game.m_Board->GameMode, SkillLevel::Expert) << "the new game is the player's, not the demo's";
  // Nothing the demo had put aside comes back later either.
  const BoardState fresh = state_of(f);
  f.Tick(200);
  EXPECT_EQ(state_of(f), fresh);
}

TEST_F(DemoTest, AKindPickedWhileAWaveIsDueStartsWithoutIt) {
  Start(GameRules::Quadcolor, PlayMode::Strategy, 1);
  NewCubesDue = 1;
  ASSERT_TRUE(f.StartGame(GameRules::SmartMix, PlayMode::Strategy));
  f.Tick();
  EXPECT_FALSE(NewCubesDue);
  test_rng::Rng rng(5);
  ASSERT_TRUE(play_move(f, rng));
  EXPECT_EQ(f.Game()->m_MoveLog[kHeaderValues + kMoveValues - 1], 0);
}

// A demo started while the player's cube travels returns to the game as it
// stood before that launch, not to a board that lost the cube.
TEST_F(DemoTest, ADemoStartedWithAMoveInFlightReturnsToTheGameBeforeTheLaunch) {
  Start(GameRules::AdvancedMix, PlayMode::Strategy, 2);
  AVorlixGame& game = *f.Game();
  const BoardState before = state_of(f);
  const EdgeLaunch pick = offered_edges(game).front();
  ASSERT_TRUE(f.ClickEdge(pick.side, pick.Position()));
  f.Tick(2);
  ASSERT_TRUE(game.m_MoveInFlight);
  game.StartDemo(true);
  const MoveLog log = game.m_MoveLog;
  RunDemoMoves(2, log);
  f.Click(300, 300);
  EXPECT_EQ(state_of(f), before);
  test_rng::Rng rng(9);
  ASSERT_TRUE(play_move(f, rng));
  expect_move_records(game.m_MoveLog, before.log_size, game, false);
}

// A replay interrupted by the demo stays interrupted; ending the demo with
// restore brings back the game from before the replay.
TEST_F(DemoTest, TheDemoStartedDuringTheReplayReturnsToTheGameBeforeIt) {
  Start(GameRules::Unicolor, PlayMode::Shootout, 0);
  test_rng::Rng rng(3);
  play_to_game_over(f, rng);
  f.GameOverStep(std::nullopt);
  f.Tick();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(play_move(f, rng));
  AVorlixGame& game = *f.Game();
  const BoardState player = state_of(f);
  game.StartReplay(true);
  f.Tick(150);
  game.StartDemo(true);
  EXPECT_FALSE(game.m_Replaying);
  EXPECT_TRUE(game.m_Demo);
  f.Tick(100);
  f.Click(300, 300);
  EXPECT_EQ(state_of(f), player);
}

}  // namespace
}  // namespace controller_test
