// The base of the game's host screen: the bookkeeping of the game's clips
// and controls, the forwarding of input only while playing, and the order
// of a game's teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/screen/clip_button.h"
#include "game/board/board_types.h"
#include "game/board/game_field.h"
#include "game/cubes/cube.h"
#include "game/flags/game_flags.h"
#include "tests/game/host/game_host_fixture.h"

namespace host_test {
namespace {

OClip* picture_clip() {
  auto* clip = new OClip;
  clip->AddFrame(new OBitmap(10, 10));
  clip->SetFrame(0);
  return clip;
}

bool on_screen(const OEngine& screen, const OClip* clip) {
  return std::find(screen.m_Clips.begin(), screen.m_Clips.end(), clip) != screen.m_Clips.end();
}

class GameHostTest : public ::testing::Test {
 protected:
  HostFixture f;
};

// Only what goes through the host's own AddClip and AddControl is the
// game's; a clip the screen refuses (no picture) is not listed.
TEST_F(GameHostTest, TheGamesClipsAndControlsAreListedAndSweptTheHostsStay) {
  AGameHost& host = f.Host();
  OClip* game_clip = picture_clip();
  auto* game_button = new OClipButton;
  game_button->AddFrame(new OBitmap(10, 10));
  game_button->SetFrame(0);
  OClip* own_clip = picture_clip();
  auto* empty = new OClip;
  host.AddClip(game_clip);
  host.AddControl(game_button);
  host.AddClip(empty);
  host.OEngine::AddClip(own_clip);
  EXPECT_EQ(host.m_GameClips, std::vector<OClip*>{game_clip});
  EXPECT_EQ(host.m_GameControls, std::vector<OClipControl*>{game_button});
  delete empty;
  host.PurgeDeadClips(true);
  game_clip->m_Life = OClip::kDead;
  host.PurgeDeadClips(true);
  EXPECT_TRUE(on_screen(host, game_clip)) << "the host sweeps nothing on request";
  game_clip->m_Life = OClip::kLivesForever;
  host.RemoveGameClips();
  EXPECT_TRUE(host.m_GameClips.empty());
  EXPECT_TRUE(host.m_GameControls.empty());
  EXPECT_TRUE(host.m_Controls.empty());
  EXPECT_TRUE(on_screen(host, own_clip));
  EXPECT_TRUE(on_screen(host, host.m_Background));
  EXPECT_TRUE(on_screen(host, host.m_PanelClip));
  EXPECT_EQ(host.m_Clips.size(), 3u);
}

TEST_F(GameHostTest, AClipTakenOffIsNoLongerListed) {
  AGameHost& host = f.Host();
  OClip* clip = picture_clip();
  host.AddClip(clip);
  host.RemoveClip(clip, false);
  EXPECT_TRUE(host.m_GameClips.empty());
  delete clip;
  host.RemoveGameClips();
}

// The game object goes first; then what it left is swept. The board takes
// its cubes off the host in its destructor, so none of them is left to the
// sweep, and no other cube either.
TEST_F(GameHostTest, DeletingTheGameLeavesNoCubeAndNoControl) {
  ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Strategy));
  f.Tick(5);
  ASSERT_FALSE(f.Host().m_GameControls.empty());
  ASSERT_FALSE(f.Host().m_GameClips.empty());
  f.Host().DeleteGame();
  EXPECT_EQ(f.Host().m_Game, nullptr);
  EXPECT_TRUE(f.Host().m_GameClips.empty());
  EXPECT_TRUE(f.Host().m_GameControls.empty());
  EXPECT_TRUE(f.Host().m_Controls.empty());
  for (const OClip* clip : f.Host().m_Clips) EXPECT_EQ(dynamic_cast<const SpaceVorlix::ACube*>(clip), nullptr);
  EXPECT_EQ(GameOptionsWnd, nullptr);
  EXPECT_EQ(GameSparkleClip, nullptr);
  EXPECT_TRUE(f.Host().m_PanelClip->m_Visible);
}

// Input reaches the game only while the host plays.
TEST_F(GameHostTest, ClicksReachTheGameOnlyWhilePlaying) {
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  f.Tick(40);
  SpaceVorlix::AVorlixGame& game = *f.Game();
  int position = 1;
  while (position <= 11 && !game.EdgeButton(BoardSide::Up, position)) ++position;
  ASSERT_LE(position, 11);
  f.Host().m_State = MainScreenState::Covering;
  f.ClickEdge(BoardSide::Up, position);
  EXPECT_FALSE(game.m_MoveInFlight);
  f.Host().m_State = MainScreenState::Playing;
  f.ClickEdge(BoardSide::Up, position);
  EXPECT_TRUE(game.m_MoveInFlight);
}

// With VORLIX_TEST_SAVE_DIR set, the save folder and the logs given stay
// in a folder of the test's name.
TEST_F(GameHostTest, KeptFilesGoWhereTheVariableSays) {
  ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Sniper));
  f.Game()->SaveGame();
  const std::string kept = f.WorkDir() + "/kept";
  ASSERT_EQ(setenv("VORLIX_TEST_SAVE_DIR", kept.c_str(), 1), 0);
  f.KeepFiles("OneTest", {"1 2 3 "});
  f.KeepFile("OneTest", "save/Vorlix_1_2.sav", "mid_game.sav");
  unsetenv("VORLIX_TEST_SAVE_DIR");
  f.KeepFile("OneTest", "save/Vorlix.sav", "unset.sav");
  EXPECT_TRUE(std::filesystem::exists(kept + "/OneTest/Vorlix_1_2.sav"));
  EXPECT_TRUE(std::filesystem::exists(kept + "/OneTest/mid_game.sav"));
  EXPECT_FALSE(std::filesystem::exists(kept + "/OneTest/unset.sav"));
  EXPECT_TRUE(std::filesystem::exists(kept + "/OneTest/Vorlix.sav"));
  std::ifstream log(kept + "/OneTest/game_0.txt");
  std::string text;
  std::getline(log, text);
  EXPECT_EQ(text, "1 2 3 ");
}

}  // namespace
}  // namespace host_test
