// The running game's states and time: pause and resume, the Arcade
// freeze, long ticks, the window in the background, clicks refused while
// cubes fade in, launch coordinates and the end of a game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_util.h"
#include "engine/audio/players.h"
#include "plat/window.h"

namespace controller_test {
namespace {

class StatesTest : public ::testing::Test {
 protected:
  void Start(int kind, int mode) {
    ASSERT_TRUE(f.StartGame(kind, mode));
    f.Tick();
    ASSERT_TRUE(f.TickUntilSettled());
  }

  // Arcade, resumed from its "start" pause.
  void StartArcade() {
    Start(GameRules::Quadcolor, PlayMode::Arcade);
    ASSERT_TRUE(f.Game()->m_Paused);
    f.Click(300, 300);
    ASSERT_FALSE(f.Game()->m_Paused);
  }

  // Three cubes of colour 1 above the bottom edge's position 6: one launch
  // from there clears the board.
  void SetOneLaunchFromEmpty() {
    std::vector<std::string> picture(11, std::string(11, '.'));
    for (int r = 0; r < 3; ++r) picture[static_cast<size_t>(r)][5] = '1';
    set_board(*f.Game(), picture, 1);
  }

  host_test::HostFixture f;
};

TEST_F(StatesTest, ANewArcadeGameWaitsAtStartAndALaterPauseShowsPlay) {
  Start(GameRules::Unicolor, PlayMode::Arcade);
  AVorlixGame& game = *f.Game();
  ASSERT_TRUE(game.m_Paused);
  EXPECT_EQ(game.m_PausedText->m_Text, "Paused");
  EXPECT_EQ(game.m_ClickText->m_Text, "Click to");
  EXPECT_EQ(game.m_PlayText->m_Text, "start");
  f.Click(300, 300);
  EXPECT_FALSE(game.m_Paused);
  f.Key(plat::vk::Pause);
  EXPECT_TRUE(game.m_Paused);
  EXPECT_EQ(game.m_PlayText->m_Text, "play");
}

// The Pause key pauses; a second Pause does nothing; any other key resumes.
TEST_F(StatesTest, PauseTwiceStaysPausedAndAnotherKeyResumes) {
  StartArcade();
  AVorlixGame& game = *f.Game();
  f.Key(plat::vk::Pause);
  ASSERT_TRUE(game.m_Paused);
  const AClipString* paused = game.m_PausedText;
  f.Key(plat::vk::Pause);
  EXPECT_TRUE(game.m_Paused);
  EXPECT_EQ(game.m_PausedText, paused);
  f.Key('Q');
  EXPECT_FALSE(game.m_Paused);
  // In Arcade the texts stay in their slots, flying off, until the next
  // Pause replaces them.
  ASSERT_NE(game.m_PausedText, nullptr);
  EXPECT_TRUE(game.m_PausedText->m_Flying);
  EXPECT_FALSE(game.m_PausedText->m_IdleWobble);
  f.RightClick(300, 300);
  EXPECT_TRUE(game.m_Paused);
  EXPECT_TRUE(game.m_PausedText->m_IdleWobble) << "a new set";
}

// A pause stops the music; resuming starts a random track while music is
// on, and none while it is off.
TEST_F(StatesTest, ResumePlaysMusicOnlyWhileMusicIsOn) {
  StartArcade();
  EXPECT_TRUE(MusicPlayer.m_Playing);
  f.Key(plat::vk::Pause);
  EXPECT_FALSE(MusicPlayer.m_Playing);
  MusicOn = 0;
  f.Key('Q');
  EXPECT_FALSE(f.Game()->m_Paused);
  EXPECT_FALSE(MusicPlayer.m_Playing);
}

TEST_F(StatesTest, OnlyArcadePauses) {
  Start(GameRules::Unicolor, PlayMode::Strategy);
  f.Key(plat::vk::Pause);
  f.RightClick(300, 300);
  EXPECT_FALSE(f.Game()->m_Paused);
  // The generic pause of another mode leaves no texts behind when it ends.
  f.Game()->AGameWnd::Pause();
  ASSERT_TRUE(f.Game()->m_Paused);
  f.Key('Q');
  EXPECT_FALSE(f.Game()->m_Paused);
  EXPECT_EQ(f.Game()->m_PausedText, nullptr);
  EXPECT_EQ(f.Game()->m_PlayText, nullptr);
}

// A click right of the board (x 600 on) leaves the game paused.
TEST_F(StatesTest, AClickAt600StaysPausedAndAt599Resumes) {
  StartArcade();
  f.Key(plat::vk::Pause);
  f.Click(600, 300);
  EXPECT_TRUE(f.Game()->m_Paused);
  f.Click(599, 300);
  EXPECT_FALSE(f.Game()->m_Paused);
}

// A paused Arcade board shows no cubes and no buttons; the cubes in flight
// keep their velocities as whole numbers and go on with them.
TEST_F(StatesTest, TheArcadeFreezeHidesEverythingAndKeepsWholeVelocities) {
  StartArcade();
  AVorlixGame& game = *f.Game();
  std::vector<std::string> picture(11, std::string(11, '.'));
  picture[2][5] = '2';
  set_board(game, picture, 1);
  ASSERT_TRUE(f.ClickEdge(BoardSide::Down, 6));
  f.Tick();
  SpaceVorlix::ACube* launched = game.m_Board->m_Launched;
  ASSERT_NE(launched, nullptr);
  launched->m_VY = -24.7;
  const double y = launched->m_Y;
  f.Key(plat::vk::Pause);
  ASSERT_TRUE(game.m_Paused);
  EXPECT_FALSE(launched->m_Visible);
  EXPECT_EQ(launched->m_VY, 0);
  EXPECT_EQ(game.m_KeptVelocities[1], -24);
  for (const SpaceVorlix::ACube* cube : game.m_Board->m_Cells)
    if (cube) {
      EXPECT_FALSE(cube->m_Visible);
    }
  for (auto* list : {&game.m_UpButtons, &game.m_DownButtons, &game.m_LeftButtons, &game.m_RightButtons})
    for (const SpaceVorlix::AMyButton* button : *list)
      if (button) {
        EXPECT_FALSE(button->m_Visible);
      }
  f.Tick(10);
  EXPECT_EQ(launched->m_Y, y);
  f.Click(300, 300);
  EXPECT_FALSE(game.m_Paused);
  EXPECT_TRUE(launched->m_Visible);
  EXPECT_EQ(launched->m_VY, -24);
  for (const SpaceVorlix::ACube* cube : game.m_Board->m_Cells)
    if (cube) {
      EXPECT_TRUE(cube->m_Visible);
    }
  EXPECT_GT(button_count(game), 0);
  EXPECT_TRUE(f.TickUntilSettled());
}

// A tick longer than 900 ms advances only the labels.
TEST_F(StatesTest, A901MsTickLeavesTheBoardAndA900MsTickRunsIt) {
  Start(GameRules::Quadcolor, PlayMode::Arcade);
  f.Click(300, 300);
  AVorlixGame& game = *f.Game();
  const int frames = FramesSinceMove;
  game.m_Board->m_ArcadeMs = 0;
  const int arcade_ms = game.m_Board->m_ArcadeMs;
  f.Tick(1, 901);
  EXPECT_EQ(FramesSinceMove, frames);
  EXPECT_EQ(game.m_Board->m_ArcadeMs, arcade_ms);
  f.Tick(1, 900);
  EXPECT_EQ(FramesSinceMove, frames + 1);
  EXPECT_EQ(game.m_Board->m_ArcadeMs, arcade_ms + 900);
}

// In the background Arcade pauses; the other modes go on.
TEST_F(StatesTest, TheWindowInTheBackgroundPausesArcadeOnly) {
  StartArcade();
  f.SetForeground(false);
  f.Tick();
  EXPECT_TRUE(f.Game()->m_Paused);
  f.SetForeground(true);
  Start(GameRules::Quadcolor, PlayMode::Sniper);
  f.SetForeground(false);
  const int frames = FramesSinceMove;
  f.Tick(3);
  EXPECT_FALSE(f.Game()->m_Paused);
  EXPECT_EQ(FramesSinceMove, frames + 3);
}

// Without a board (it was cleared) the freeze, the options and the click
// leave the board's part out.
TEST_F(StatesTest, AClearedArcadeBoardSurvivesTheBackgroundTheOptionsAndClicks) {
  StartArcade();
  SetOneLaunchFromEmpty();
  ASSERT_TRUE(f.ClickEdge(BoardSide::Down, 6));
  ASSERT_TRUE(f.TickUntilSettled());
  AVorlixGame& game = *f.Game();
  ASSERT_TRUE(game_over_shown(f));
  ASSERT_EQ(game.m_Board, nullptr);
  EXPECT_EQ(game.GetGameState(), GameState::Cleared);
  f.SetForeground(false);
  f.Tick(3);
  EXPECT_TRUE(game.m_Paused);
  f.SetForeground(true);
  f.Options()->ShowGame();
  f.Options()->m_Frames[0] = 2;
  f.Options()->m_SpeedLevel = 1;
  f.CloseOptions(0);
  EXPECT_EQ(game.m_Skins[0], 2);
  EXPECT_FALSE(game.m_RebuildPending);
  f.Host().m_State = MainScreenState::Playing;
  f.Click(300, 300);
  f.Tick(3);
  EXPECT_EQ(game.GetGameState(), GameState::Cleared);
}

// Cleared is answered as soon as the last cube has exploded, while it still
// fades; the game ends once it has faded.
TEST_F(StatesTest, ClearedIsAnsweredAtOnceAndTheGameEndsAfterTheFade) {
  Start(GameRules::Unicolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  SetOneLaunchFromEmpty();
  ASSERT_TRUE(f.ClickEdge(BoardSide::Down, 6));
  for (int i = 0; i < 200 && game.m_Board && game.m_Board->m_MoveRunning; ++i) f.Tick();
  ASSERT_NE(game.m_Board, nullptr);
  ASSERT_FALSE(game.m_Board->m_Exploding.empty());
  EXPECT_EQ(game.GetGameState(), GameState::Cleared);
  EXPECT_TRUE(game.m_MoveInFlight);
  EXPECT_FALSE(game_over_shown(f));
  ASSERT_TRUE(f.TickUntilSettled());
  EXPECT_TRUE(game_over_shown(f));
  EXPECT_EQ(game.m_Board, nullptr);
  EXPECT_EQ(game.GetGameState(), GameState::Cleared);
}

// New skins chosen while the clearing move travels wait for the move; the
// game ends with it, so they are never built on a board that is gone.
TEST_F(StatesTest, SkinsChosenDuringTheClearingMoveAreNotBuiltOnTheEndedGame) {
  Start(GameRules::Unicolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  SetOneLaunchFromEmpty();
  ASSERT_TRUE(f.ClickEdge(BoardSide::Down, 6));
  f.Tick(2);
  ASSERT_TRUE(game.m_MoveInFlight);
  const SpaceVorlix::ACube* prototype = CubePrototypes[1];
  f.Options()->ShowGame();
  f.Options()->m_Frames[1] = 4;
  f.CloseOptions(0);
  ASSERT_TRUE(game.m_RebuildPending);
  ASSERT_TRUE(f.TickUntilSettled());
  EXPECT_TRUE(game_over_shown(f));
  EXPECT_EQ(game.m_Board, nullptr);
  EXPECT_EQ(CubePrototypes[1], prototype);
  f.Tick(20);
  EXPECT_TRUE(game_over_shown(f));
}

// Clicks are refused while the cubes of a wave fade in.
TEST_F(StatesTest, AClickWhileCubesFadeInDoesNothing) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  test_rng::Rng rng(2);
  for (int attempt = 0; attempt < 40; ++attempt) {
    game.m_Board->Count = 0;
    const EdgeLaunch pick = offered_edges(game)[static_cast<size_t>(rng.below(button_count(game)))];
    ASSERT_TRUE(f.ClickEdge(pick.side, pick.Position()));
    for (int i = 0; i < 500 && game.m_MoveInFlight; ++i) f.Tick();
    if (!CubesFadingIn) {
      ASSERT_TRUE(f.TickUntilSettled());
      continue;
    }
    const EdgeLaunch next = offered_edges(game).front();
    ASSERT_TRUE(f.ClickEdge(next.side, next.Position()));
    EXPECT_FALSE(game.m_MoveInFlight);
    ASSERT_TRUE(f.TickUntilSettled());
    ASSERT_TRUE(f.ClickEdge(next.side, next.Position()));
    EXPECT_TRUE(game.m_MoveInFlight);
    return;
  }
  FAIL() << "no wave came";
}

// The right and bottom edges launch with 13, the grid size.
struct LaunchCase {
  int side, position;
  int row, col;
};

class LaunchCoordinatesTest : public StatesTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCoordinatesTest, AnEdgeButtonLaunchesWithItsSideRowAndColumn) {
  const LaunchCase& c = GetParam();
  Start(GameRules::Unicolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  std::vector<std::string> picture(11, std::string(11, '.'));
  picture[5][5] = '2';
  set_board(game, picture, 1);
  const size_t at = game.m_MoveLog.size();
  ASSERT_TRUE(f.ClickEdge(c.side, c.position));
  ASSERT_EQ(game.m_MoveLog.size(), at + kMoveValues - 1);
  EXPECT_EQ(game.m_MoveLog[at + 3], c.side);
  EXPECT_EQ(game.m_MoveLog[at + 4], c.row);
  EXPECT_EQ(game.m_MoveLog[at + 5], c.col);
  EXPECT_EQ(game.m_Board->m_Side, c.side);
}

INSTANTIATE_TEST_SUITE_P(Edges, LaunchCoordinatesTest,
                         ::testing::Values(LaunchCase{BoardSide::Up, 5, 0, 5}, LaunchCase{BoardSide::Left, 5, 5, 0},
                                           LaunchCase{BoardSide::Right, 5, 5, 13},
                                           LaunchCase{BoardSide::Down, 5, 13, 5}));

// When the demo's board ends, the demo starts again on a new board, and no
// game-over text comes.
TEST_F(StatesTest, TheDemoStartsAgainWhenItsBoardEnds) {
  Start(GameRules::SmartMix, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  game.m_Board->FinalCount = -1;
  BoardSettled = 1;
  EXPECT_TRUE(game.CheckGameEnd());
  EXPECT_TRUE(game.m_Demo);
  EXPECT_EQ(game.m_Board->FinalCount, -10);
  EXPECT_EQ(f.Host().m_GameOverText, nullptr);
  EXPECT_FALSE(game_over_shown(f));
  EXPECT_GT(button_count(game), 0);
}

// The mode label hangs 25 pixels below the kind label after the screen
// items are made, 35 after a loaded or new game.
TEST_F(StatesTest, TheModeLabelHangsBelowTheKindLabel) {
  auto* game = new AVorlixGame(&f.Host());
  f.Host().m_Game = game;
  game->m_Kind = GameRules::AdvancedMix;
  game->m_Mode = PlayMode::Shootout;
  game->CreateScreenItems();
  EXPECT_EQ(game->m_ModeLabel->m_Y - game->m_KindLabel->m_Y, 25);
  EXPECT_EQ(game->m_KindLabel->m_Text, "adv mix");
  EXPECT_EQ(game->m_ModeLabel->m_Text, "Shootout");
  EXPECT_EQ(game->m_LevelLabel->m_Y, 120);
  for (const AClipString* label : {game->m_KindLabel, game->m_ModeLabel, game->m_LevelLabel, game->m_ScoreLabel})
    EXPECT_EQ(label->m_X, 610 + (200 - label->m_Width) / 2) << label->m_Text;
  f.Host().m_GameMode = PlayMode::Shootout;
  game->LoadGame(false);
  EXPECT_EQ(game->m_ModeLabel->m_Y - game->m_KindLabel->m_Y, 35);
  f.Tick();
  EXPECT_EQ(game->m_ModeLabel->m_Y - game->m_KindLabel->m_Y, 35);
}

}  // namespace
}  // namespace controller_test
