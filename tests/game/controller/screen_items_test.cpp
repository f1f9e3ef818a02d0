// What the game shows around the board: edge buttons, previews, counters,
// misses warnings; and the options that rebuild them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_util.h"

namespace controller_test {
namespace {

class ScreenItemsTest : public ::testing::Test {
 protected:
  void Start(int kind, int mode) {
    ASSERT_TRUE(f.StartGame(kind, mode));
    f.Tick();
    if (f.Game()->m_Paused) f.Click(300, 300);
    ASSERT_TRUE(f.TickUntilSettled());
  }

  // One cube in the middle: every edge position launches.
  void SetSingleCube(int colour = 2, int sides = 1) {
    std::vector<std::string> picture(11, std::string(11, '.'));
    picture[5][5] = static_cast<char>('0' + colour);
    set_board(*f.Game(), picture, sides);
  }

  host_test::HostFixture f;
};

// Top and bottom buttons stand in a row after the vertical border's width,
// left and right ones in a column below the horizontal border's height.
TEST_F(ScreenItemsTest, EveryButtonStandsWhereItsSideAndTheBorderClipsSay) {
  Start(GameRules::Unicolor, PlayMode::Strategy);
  SetSingleCube();
  AVorlixGame& game = *f.Game();
  ASSERT_EQ(button_count(game), 44);
  EXPECT_EQ(BorderW, game.m_VBorderClips.back()->m_Width);
  EXPECT_EQ(BorderH, game.m_HBorderClips.back()->m_Height);
  ASSERT_GT(BorderW, 0);
  ASSERT_GT(BorderH, 0);
  for (int p = 1; p <= 11; ++p) {
    const SpaceVorlix::AMyButton* up = game.EdgeButton(BoardSide::Up, p);
    const SpaceVorlix::AMyButton* down = game.EdgeButton(BoardSide::Down, p);
    const SpaceVorlix::AMyButton* left = game.EdgeButton(BoardSide::Left, p);
    const SpaceVorlix::AMyButton* right = game.EdgeButton(BoardSide::Right, p);
    EXPECT_EQ(up->m_X, 8 + BorderW + 12 + p * up->m_Width) << p;
    EXPECT_EQ(up->m_Y, 8);
    EXPECT_EQ(down->m_X, 8 + BorderW + 12 + p * down->m_Width) << p;
    EXPECT_EQ(down->m_Y, 592 - down->m_Height);
    EXPECT_EQ(left->m_X, 9);
    EXPECT_EQ(left->m_Y, 8 + BorderH + 12 + p * left->m_Height) << p;
    EXPECT_EQ(right->m_X, 591 - right->m_Width - 1);
    EXPECT_EQ(right->m_Y, 8 + BorderH + 12 + p * right->m_Height) << p;
    for (const SpaceVorlix::AMyButton* button : {up, down, left, right}) {
      EXPECT_EQ(button->m_Z, -10);
      EXPECT_TRUE(button->m_PreciseHit);
      EXPECT_EQ(button->m_ColourIndex, 0);
    }
  }
  EXPECT_EQ(f.Host().m_GameControls.size(), 44u);
}

TEST_F(ScreenItemsTest, ABlockedPositionHasNoButton) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  std::vector<std::string> picture(11, std::string(11, '.'));
  picture[0][3] = '1';
  picture[1][3] = '2';
  set_board(*f.Game(), picture, 3);
  AVorlixGame& game = *f.Game();
  EXPECT_EQ(game.EdgeButton(BoardSide::Up, 4), nullptr);
  EXPECT_NE(game.EdgeButton(BoardSide::Up, 3), nullptr);
  EXPECT_NE(game.EdgeButton(BoardSide::Down, 4), nullptr);
  EXPECT_EQ(button_count(game), 43);
}

// A side colour outside 1 to 6 has no border clip and no cube picture: no
// button and no preview for it.
TEST_F(ScreenItemsTest, AColourWithoutPicturesMakesNoButtonAndNoPreview) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  SetSingleCube();
  AVorlixGame& game = *f.Game();
  game.m_Board->m_CurrentUp = 0;
  game.m_Board->m_CurrentLeft = 7;
  game.m_Board->m_NextRight = 9;
  game.RemoveEdgeButtons();
  game.BuildEdgeButtons();
  EXPECT_EQ(button_count(game), 22);
  EXPECT_EQ(game.EdgeButton(BoardSide::Up, 5), nullptr);
  EXPECT_EQ(game.EdgeButton(BoardSide::Left, 5), nullptr);
  EXPECT_EQ(game.m_PreviewCubes.size(), 3u);
}

struct PreviewCase {
  int kind;
  size_t previews;
  int coefficient_y;
};

class PreviewTest : public ScreenItemsTest, public ::testing::WithParamInterface<PreviewCase> {};

// One preview below the counters for the kinds whose sides change
// together, a cross of four for the others; the Arcade coefficient counter
// below the single preview or beside the cross.
TEST_P(PreviewTest, PreviewsAndTheCoefficientCounter) {
  const PreviewCase& c = GetParam();
  Start(c.kind, PlayMode::Arcade);
  AVorlixGame& game = *f.Game();
  ASSERT_EQ(game.m_PreviewCubes.size(), c.previews);
  if (c.previews == 1) {
    const OClip* p = game.m_PreviewCubes[0];
    EXPECT_EQ(p->m_X, 699 - p->m_Width / 2.0);
    EXPECT_EQ(p->m_Y, 479 - p->m_Height / 2.0);
  } else {
    const int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
      const OClip* p = game.m_PreviewCubes[i];
      EXPECT_EQ(p->m_X, 678 + dx[i] * p->m_Width) << i;
      EXPECT_EQ(p->m_Y, 459 + dy[i] * p->m_Height) << i;
    }
  }
  for (const OClip* p : game.m_PreviewCubes) {
    EXPECT_EQ(p->m_Z, -100);
    EXPECT_TRUE(p->m_Stopped);
  }
  ASSERT_NE(game.m_CoeffCounter, nullptr);
  EXPECT_EQ(game.m_CoeffCounter->m_X, 676);
  EXPECT_EQ(game.m_CoeffCounter->m_Y, c.coefficient_y);
  EXPECT_EQ(game.m_CountCounter->m_X, 602);
  EXPECT_EQ(game.m_MaxCountCounter->m_X, 745);
  EXPECT_EQ(game.m_CountCounter->m_Y, 410);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewTest,
                         ::testing::Values(PreviewCase{GameRules::Unicolor, 1, 503},
                                           PreviewCase{GameRules::Quadcolor, 4, 467},
                                           PreviewCase{GameRules::SmartMix, 1, 503},
                                           PreviewCase{GameRules::AdvancedMix, 4, 467}));

TEST_F(ScreenItemsTest, OnlyArcadeHasACoefficientCounter) {
  Start(GameRules::Quadcolor, PlayMode::Sniper);
  EXPECT_EQ(f.Game()->m_CoeffCounter, nullptr);
}

// The misses warnings show twice, near the top and 65 pixels above the
// host's bottom; in Shootout only once a single colour is left.
TEST_F(ScreenItemsTest, TheMissesWarningsShowAtTheTopAndNearTheBottom) {
  Start(GameRules::Quadcolor, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  game.m_Board->FinalCount = 3;
  game.ShowMissesWarning();
  EXPECT_EQ(game.m_MissesTop->m_Text, "You have 3 misses only!");
  EXPECT_EQ(game.m_MissesTop->m_Y, 45);
  EXPECT_EQ(game.m_MissesTop->m_X, 70);
  EXPECT_EQ(game.m_MissesBottom->m_Y, 600 - 65);
  EXPECT_TRUE(game.m_MissesTop->m_Visible);
  EXPECT_FALSE(game.m_MissesTop->m_Letters.empty());
  game.m_Board->FinalCount = -10;
  game.ShowMissesWarning();
  EXPECT_FALSE(game.m_MissesTop->m_Visible);
  EXPECT_FALSE(game.m_MissesBottom->m_Visible);
}

TEST_F(ScreenItemsTest, ShootoutWarnsOnlyWithOneColourLeft) {
  Start(GameRules::Quadcolor, PlayMode::Shootout);
  AVorlixGame& game = *f.Game();
  game.m_Board->FinalCount = 5;
  game.ShowMissesWarning();
  EXPECT_FALSE(game.m_MissesTop->m_Visible);
  std::vector<std::string> picture(11, std::string(11, '.'));
  picture[5][5] = '2';
  set_board(game, picture, 2);
  game.m_Board->FinalCount = 5;
  game.ShowMissesWarning();
  EXPECT_TRUE(game.m_MissesTop->m_Visible);
  EXPECT_EQ(game.m_MissesBottom->m_Text, "You have 5 misses only!");
}

// Cancel changes nothing; OK takes speed, level, skins and the explosion
// switch. The same skins again leave the sprites as they are; a changed
// skin reloads them without changing the board's content.
TEST_F(ScreenItemsTest, TheOptionsDialogsValues) {
  Start(GameRules::SmartMix, PlayMode::Strategy);
  AVorlixGame& game = *f.Game();
  host_test::PlainOptions& options = *f.Options();
  const std::vector<std::string> picture = f.Picture();
  const SpaceVorlix::ACube* prototype = CubePrototypes[0];
  options.ShowGame();
  options.m_SpeedLevel = 0;
  options.m_Frames[0] = 3;
  options.m_Explosion = false;
  f.CloseOptions(1);
  EXPECT_EQ(game.m_Speed, 3);
  EXPECT_EQ(game.m_Skins[0], 0);
  EXPECT_TRUE(game.m_ExplodeEffect);
  options.ShowGame();
  options.m_SpeedLevel = 0;
  f.CloseOptions(0);
  EXPECT_EQ(game.m_Speed, 0);
  EXPECT_EQ(game.m_Board->VV, 6);
  EXPECT_FALSE(game.m_SkinsChanged);
  EXPECT_EQ(CubePrototypes[0], prototype);
  options.m_Frames[0] = 3;
  options.m_Explosion = false;
  f.CloseOptions(0);
  EXPECT_TRUE(game.m_SkinsChanged);
  EXPECT_EQ(game.m_Skins[0], 3);
  EXPECT_FALSE(game.m_ExplodeEffect);
  EXPECT_EQ(f.Picture(), picture);
  EXPECT_GT(button_count(game), 0);
  EXPECT_FALSE(NewGameRequested);
  options.m_ChosenLevel = SkillLevel::Master;
  f.CloseOptions(0);
  EXPECT_TRUE(NewGameRequested);
  f.Tick();
  EXPECT_EQ(game.m_Board->GameMode, SkillLevel::Master);
}

// A skin changed while the cube travels: the rebuild waits for the move to
// settle, so the cube lands and the side it came from is kept.
TEST_F(ScreenItemsTest, ASkinChangedWithAMoveInFlightWaitsForTheMoveToSettle) {
  Start(GameRules::SmartMix, PlayMode::Strategy);
  SetSingleCube(2, 1);
  AVorlixGame& game = *f.Game();
  const size_t log_size = game.m_MoveLog.size();
  ASSERT_TRUE(f.ClickEdge(BoardSide::Up, 6));
  f.Tick(2);
  ASSERT_TRUE(game.m_MoveInFlight);
  const SpaceVorlix::ACube* prototype = CubePrototypes[2];
  f.Options()->ShowGame();
  f.Options()->m_Frames[2] = 4;
  f.Options()->m_SpeedLevel = 5;
  f.CloseOptions(0);
  EXPECT_EQ(game.m_Board->VV, 36);
  EXPECT_TRUE(game.m_RebuildPending);
  EXPECT_EQ(CubePrototypes[2], prototype);
  ASSERT_NE(game.m_Board->m_Launched, nullptr);
  ASSERT_TRUE(f.TickUntilSettled());
  EXPECT_FALSE(game.m_RebuildPending);
  EXPECT_NE(CubePrototypes[2], prototype);
  const std::vector<std::string> after = f.Picture();
  EXPECT_EQ(after[10][5], '2') << picture_text(after);
  EXPECT_EQ(after[9][5], '1') << picture_text(after);
  expect_move_records(game.m_MoveLog, log_size, game, false);
  EXPECT_EQ(game.m_MoveLog[log_size + 3], BoardSide::Up);
  EXPECT_GT(button_count(game), 0);
}

}  // namespace
}  // namespace controller_test
