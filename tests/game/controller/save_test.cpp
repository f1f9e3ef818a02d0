// Saved games: each kind and mode saves and resumes its game, options and
// Top-10 tables; damaged, hand-made and missing files fall back safely.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controller_test_util.h"
#include "engine/cliptext/clip_string.h"
#include "game/running/game_names.h"
#include "plat/rand.h"

namespace controller_test {
namespace {

namespace fs = std::filesystem;

struct Resumed {
  BoardState state;
  std::vector<int> buttons;  // side * 100 + position of every offered edge
  MoveLog log;
  int score = 0;
};

Resumed resumed_of(host_test::HostFixture& f) {
  Resumed r;
  r.state = state_of(f);
  for (const EdgeLaunch& e : offered_edges(*f.Game())) r.buttons.push_back(e.side * 100 + e.Position());
  r.log = f.Game()->m_MoveLog;
  r.score = f.Game()->m_Score;
  return r;
}

class SaveTest : public ::testing::Test {
 protected:
  // A new game of the kind and mode with `moves` random moves played.
  void StartAndPlay(int kind, int mode, int moves, uint32_t seed = 5) {
    ASSERT_TRUE(f.StartGame(kind, mode));
    f.Tick();
    if (f.Game()->m_Paused) f.Click(300, 300);
    ASSERT_TRUE(f.TickUntilSettled());
    test_rng::Rng rng(seed);
    for (int i = 0; i < moves && !game_over_shown(f); ++i) ASSERT_TRUE(play_move(f, rng));
  }

  // The save folder and the finished game's log stay behind for a look
  // when VORLIX_TEST_SAVE_DIR is set.
  void TearDown() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("Save_") + test->test_suite_name() + "_" + test->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    std::vector<std::string> logs;
    if (f.Game() && !f.Game()->m_OldGame.empty()) logs.push_back(f.Game()->m_OldGame);
    f.KeepFiles(name, logs);
  }

  std::string SaveFile(int kind, int mode) const {
    return "save/Vorlix_" + std::to_string(kind) + "_" + std::to_string(mode) + ".sav";
  }

  host_test::HostFixture f;
};

struct KindMode {
  int kind, mode;
};

void PrintTo(const KindMode& c, std::ostream* os) { *os << "kind " << c.kind << " mode " << c.mode; }

class SaveResumeTest : public SaveTest, public ::testing::WithParamInterface<KindMode> {};

// Board, counters, colours, score, log and buttons come back in a new game
// object, and play goes on to the end, whose log replays to the final board.
TEST_P(SaveResumeTest, AGameSavedMidwayComesBackAndPlaysToItsEnd) {
  const KindMode c = GetParam();
  StartAndPlay(c.kind, c.mode, 6);
  ASSERT_FALSE(game_over_shown(f));
  const Resumed saved = resumed_of(f);
  f.Game()->SaveGame();
  ASSERT_TRUE(f.StartGame(c.kind, c.mode));
  EXPECT_FALSE(NewGameRequested);
  const Resumed loaded = resumed_of(f);
  EXPECT_EQ(loaded.state, saved.state) << picture_text(loaded.state.picture) << picture_text(saved.state.picture);
  EXPECT_EQ(loaded.buttons, saved.buttons);
  EXPECT_EQ(loaded.log, saved.log);
  EXPECT_EQ(loaded.score, saved.score);
  EXPECT_EQ(f.Game()->m_ScoreText->m_Text, std::to_string(saved.score));
  EXPECT_EQ(shown(f.Game()->m_CountCounter), saved.state.count);
  EXPECT_EQ(shown(f.Game()->m_MaxCountCounter), saved.state.maxcount);
  if (c.mode == PlayMode::Arcade) {
    // A continued Arcade game waits behind "Paused", "Click to", "play".
    ASSERT_TRUE(f.Game()->m_Paused);
    EXPECT_EQ(f.Game()->m_PlayText->m_Text, "play");
    f.Click(300, 300);
  }
  f.Tick();
  EXPECT_EQ(f.Game()->m_MoveLog, saved.log) << "the next tick starts no new game";
  test_rng::Rng rng(11);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  const std::vector<std::string> final_picture = f.Picture();
  ASSERT_TRUE(replay_to_last_record(f));
  EXPECT_EQ(f.Picture(), final_picture);
}

INSTANTIATE_TEST_SUITE_P(KindsAndModes, SaveResumeTest,
                         ::testing::Values(KindMode{GameRules::Unicolor, PlayMode::Strategy},
                                           KindMode{GameRules::Quadcolor, PlayMode::Arcade},
                                           KindMode{GameRules::SmartMix, PlayMode::Sniper},
                                           KindMode{GameRules::AdvancedMix, PlayMode::Shootout}));

TEST_F(SaveTest, AContinuedGameHasItsButtonsBeforeItsFirstTick) {
  StartAndPlay(GameRules::Quadcolor, PlayMode::Strategy, 3);
  const Resumed saved = resumed_of(f);
  f.Game()->SaveGame();
  ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Strategy));
  EXPECT_TRUE(EdgeButtonsBuilt);
  EXPECT_EQ(resumed_of(f).buttons, saved.buttons);
  EXPECT_FALSE(f.Host().m_GameControls.empty());
}

TEST_F(SaveTest, TheTop10TableAndTheOldGameSurviveAReload) {
  StartAndPlay(GameRules::Unicolor, PlayMode::Shootout, 0);
  test_rng::Rng rng(3);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  const std::string old_game = f.Game()->m_OldGame;
  ASSERT_FALSE(old_game.empty());
  f.GameOverStep(std::string("Ann"));
  ASSERT_EQ(f.Game()->m_Scores.GetRecords().size(), 1u);
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Shootout));
  const auto& records = f.Game()->m_Scores.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.begin()->second.m_Name, "Ann");
  EXPECT_EQ(f.Game()->m_OldGame, old_game);
  EXPECT_TRUE(f.Game()->m_OldGameAvailable);
  // The game-over dialog asked for a new game before the save.
  EXPECT_TRUE(NewGameRequested);
}

// With autosave off a new game starts; level, score display, tables, old
// game and options still come from the file.
TEST_F(SaveTest, WithAutosaveOffANewGameStartsKeepingTableOldGameAndOptions) {
  StartAndPlay(GameRules::SmartMix, PlayMode::Strategy, 0);
  AVorlixGame* game = f.Game();
  game->m_Scores.AddFromText("1-1-126\tBo\t2000\t450");
  game->m_OldGame = "1 2 3 ";
  game->m_Speed = 5;
  game->m_Skins = {1, 2, 3, 4, 0, 1};
  test_rng::Rng rng(8);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(play_move(f, rng));
  const std::vector<std::string> before = f.Picture();
  f.Host().m_GlobalAutosave = 0;
  game->SaveGame();
  ASSERT_TRUE(f.StartGame(GameRules::SmartMix, PlayMode::Strategy));
  game = f.Game();
  EXPECT_TRUE(NewGameRequested);
  EXPECT_EQ(game->m_Scores.GetRecords().size(), 1u);
  EXPECT_EQ(game->m_OldGame, "1 2 3 ");
  EXPECT_EQ(game->m_Speed, 5);
  EXPECT_EQ(game->m_Skins, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  f.Tick();
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(game->m_MoveLog.size(), kHeaderValues);
  EXPECT_NE(f.Picture(), before);
  EXPECT_EQ(game->m_Board->VV, 36);
  EXPECT_EQ(game->m_Scores.GetRecords().size(), 1u);
}

TEST_F(SaveTest, OneChangedByteGivesANewGameAndAnEmptyTable) {
  StartAndPlay(GameRules::Unicolor, PlayMode::Strategy, 3);
  f.Game()->m_Scores.AddFromText("1-1-126\tBo\t0\t450");
  f.Game()->SaveGame();
  // Gone without a second save, which would write the file again.
  f.Host().DeleteGame();
  const std::string path = SaveFile(GameRules::Unicolor, PlayMode::Strategy);
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 20u);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  EXPECT_TRUE(NewGameRequested);
  EXPECT_TRUE(f.Game()->m_Scores.GetRecords().empty());
  EXPECT_FALSE(f.Game()->m_OldGameAvailable);
  f.Tick();
  EXPECT_EQ(f.Game()->m_MoveLog.size(), kHeaderValues);
}

TEST_F(SaveTest, AMissingSaveFolderIsCreatedByTheFirstSave) {
  ASSERT_FALSE(fs::exists("save"));
  StartAndPlay(GameRules::Quadcolor, PlayMode::Sniper, 0);
  EXPECT_EQ(f.Game()->m_Level, 0);
  EXPECT_EQ(f.Game()->m_Speed, 3);
  EXPECT_EQ(f.Game()->m_Skins, std::vector<int>(6, 0));
  EXPECT_TRUE(f.Game()->m_ExplodeEffect);
  f.Game()->SaveGame();
  EXPECT_TRUE(fs::is_directory("save"));
  OConfig save = read_save(SaveFile(GameRules::Quadcolor, PlayMode::Sniper));
  EXPECT_EQ(save.GetInt("Game.Options.NewGameNeeded", -1), 0);
  EXPECT_EQ(save.GetInt("Game.GameField.Rules", -1), GameRules::Quadcolor);
  OConfig options = read_save("save/Vorlix.sav");
  EXPECT_EQ(options.GetInt("Game.Options.SkinsQuantity", -1), 6);
  EXPECT_EQ(options.GetInt("Game.Options.Speed", -1), 3);
  EXPECT_EQ(options.GetInt("Game.Options.ExplodeEffect", -1), 1);
}

// Options-file values no save writes are mended, and the next save writes
// the mended values.
struct OptionsCase {
  const char* text;
  std::vector<int> skins;
  int speed;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.text; }

class OptionsFileTest : public SaveTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsFileTest, ValuesOutsideTheirRangeAreMended) {
  const OptionsCase& c = GetParam();
  std::filesystem::create_directory("save");
  ASSERT_TRUE(write_save("save/Vorlix.sav", c.text));
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  f.Tick();
  AVorlixGame& game = *f.Game();
  EXPECT_EQ(game.m_Skins, c.skins);
  EXPECT_EQ(game.m_Speed, c.speed);
  ASSERT_NE(game.m_Board, nullptr);
  EXPECT_EQ(game.m_Board->VV, c.speed * 6 + 6);
  // The game plays: a move settles.
  test_rng::Rng rng(1);
  EXPECT_TRUE(play_move(f, rng));
  game.SaveGame();
  OConfig options = read_save("save/Vorlix.sav");
  EXPECT_EQ(options.GetInt("Game.Options.SkinsQuantity", -1), 6);
  EXPECT_EQ(options.GetInt("Game.Options.Speed", -1), c.speed);
  for (size_t i = 0; i < c.skins.size(); ++i)
    EXPECT_EQ(options.GetInt("Game.Options.Skin_" + std::to_string(i), -1), c.skins[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Mended, OptionsFileTest,
    ::testing::Values(
        OptionsCase{"Game = {\n\tOptions = {\n\t\tSkinsQuantity=1000\n\t\tSkin_0=2\n\t\tSkin_5=1\n\t\tSkin_6=3\n\t\t"
                    "Skin_999=4\n\t}\n}\n",
                    {2, 0, 0, 0, 0, 1},
                    3},
        OptionsCase{"Game = {\n\tOptions = {\n\t\tSkinsQuantity=-1\n\t\tSkin_0=2\n\t}\n}\n", {0, 0, 0, 0, 0, 0}, 3},
        OptionsCase{
            "Game = {\n\tOptions = {\n\t\tSkin_1=9\n\t\tSkin_2=-1\n\t\tSkin_3=4\n\t}\n}\n", {0, 0, 0, 4, 0, 0}, 3},
        OptionsCase{"Game = {\n\tOptions = {\n\t\tSpeed=-2\n\t}\n}\n", {0, 0, 0, 0, 0, 0}, 3},
        OptionsCase{"Game = {\n\tOptions = {\n\t\tSpeed=10\n\t}\n}\n", {0, 0, 0, 0, 0, 0}, 3},
        OptionsCase{"Game = {\n\tOptions = {\n\t\tSpeed=5\n\t\tSkinsQuantity=2\n\t\tSkin_0=1\n\t\tSkin_1=4\n\t\t"
                    "Skin_2=3\n\t}\n}\n",
                    {1, 4, 0, 0, 0, 0},
                    5}));

// A level no save writes counts as damage: a new game at level 0, and the
// label shows no name rather than reading past the table.
TEST_F(SaveTest, ALevelOutsideItsRangeGivesANewGameAtLevel0) {
  StartAndPlay(GameRules::Unicolor, PlayMode::Strategy, 2);
  f.Game()->SaveGame();
  f.Host().DeleteGame();
  const std::string path = SaveFile(GameRules::Unicolor, PlayMode::Strategy);
  OConfig save = read_save(path);
  save.SetInt("Game.Options.Level", 7);
  ASSERT_TRUE(write_save(path, save.ToText()));
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  EXPECT_EQ(f.Game()->m_Level, 0);
  EXPECT_TRUE(NewGameRequested);
  f.Tick();
  EXPECT_EQ(f.Game()->m_Board->GameMode, 0);
  EXPECT_EQ(f.Game()->m_LevelLabel->m_Text, "Easyride");
  EXPECT_STREQ(GameNameTables::Level(7), "");
  EXPECT_STREQ(GameNameTables::Kind(-1), "");
  EXPECT_STREQ(GameNameTables::Mode(4), "");
  EXPECT_STREQ(GameNameTables::Level(3), "master");
}

// The player's game is what a save writes, also while the replay runs.
TEST_F(SaveTest, ASaveDuringTheReplayWritesThePlayersGame) {
  StartAndPlay(GameRules::Unicolor, PlayMode::Shootout, 0);
  test_rng::Rng rng(3);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  f.GameOverStep(std::nullopt);
  f.Tick();
  ASSERT_FALSE(NewGameRequested);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(play_move(f, rng));
  const Resumed player = resumed_of(f);
  f.Game()->StartReplay(true);
  f.Tick(200);
  ASSERT_TRUE(f.Game()->m_Replaying);
  // Menu, Pick Game, another kind, Play: the old game object is saved.
  ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Shootout));
  OConfig save = read_save(SaveFile(GameRules::Unicolor, PlayMode::Shootout));
  EXPECT_EQ(save.GetInt("Game.Options.NewGameNeeded", -1), 0);
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Shootout));
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(resumed_of(f).state, player.state);
  EXPECT_EQ(f.Game()->m_MoveLog, player.log);
}

TEST_F(SaveTest, ASaveDuringTheDemoWritesThePlayersGame) {
  StartAndPlay(GameRules::SmartMix, PlayMode::Strategy, 3);
  const Resumed player = resumed_of(f);
  f.Game()->StartDemo(true);
  f.Tick(300);
  ASSERT_TRUE(f.Game()->m_Demo);
  ASSERT_TRUE(f.StartGame(GameRules::SmartMix, PlayMode::Strategy));
  EXPECT_EQ(resumed_of(f).state, player.state);
  EXPECT_EQ(f.Game()->m_MoveLog, player.log);
}

// With a move in flight the game is saved as it stood before that launch:
// a whole record at the end of the log and no cube lost.
TEST_F(SaveTest, ASaveWithAMoveInFlightWritesTheGameBeforeThatLaunch) {
  StartAndPlay(GameRules::Quadcolor, PlayMode::Sniper, 3);
  const Resumed before = resumed_of(f);
  const EdgeLaunch pick = offered_edges(*f.Game()).front();
  ASSERT_TRUE(f.ClickEdge(pick.side, pick.Position()));
  f.Tick(2);
  ASSERT_TRUE(f.Game()->m_MoveInFlight);
  ASSERT_NE(f.Game()->m_Score, before.score) << "Sniper counts the launch at once";
  f.Game()->SaveGame();
  ASSERT_TRUE(f.StartGame(GameRules::Quadcolor, PlayMode::Sniper));
  const Resumed loaded = resumed_of(f);
  EXPECT_EQ(loaded.state, before.state);
  EXPECT_EQ(loaded.log, before.log);
  EXPECT_EQ(loaded.score, before.score);
  EXPECT_FALSE(f.Game()->m_MoveInFlight);
  // The log stays whole: the continued game replays to its end.
  test_rng::Rng rng(4);
  play_to_game_over(f, rng);
  ASSERT_TRUE(game_over_shown(f));
  const std::vector<std::string> final_picture = f.Picture();
  ASSERT_TRUE(replay_to_last_record(f));
  EXPECT_EQ(f.Picture(), final_picture);
}

// A continued game counts as started, so a demo ended afterwards returns to
// it instead of asking for a new game.
TEST_F(SaveTest, AContinuedGameComesBackAfterADemo) {
  StartAndPlay(GameRules::AdvancedMix, PlayMode::Strategy, 4);
  const Resumed saved = resumed_of(f);
  f.Game()->SaveGame();
  ASSERT_TRUE(f.StartGame(GameRules::AdvancedMix, PlayMode::Strategy));
  EXPECT_TRUE(f.Game()->m_GameStarted);
  f.Game()->StartDemo(true);
  f.Tick(100);
  f.Click(300, 300);
  EXPECT_FALSE(f.Game()->m_Demo);
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(resumed_of(f).state, saved.state);
}

// A wave due in one game is not carried into a continued one.
TEST_F(SaveTest, AContinuedGameDropsNoWaveDueBefore) {
  StartAndPlay(GameRules::Unicolor, PlayMode::Strategy, 2);
  f.Game()->SaveGame();
  NewCubesDue = 1;
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  EXPECT_FALSE(NewCubesDue);
}

}  // namespace
}  // namespace controller_test
