// A save made while the demo or the replay runs writes the player's game:
// exactly what a save of the player's game wrote when the demo or the
// replay began, every key of the save file and of the options file, also
// when the player's move was in flight then. The next start shows the
// player's score from its first frame.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller_test_util.h"
#include "engine/cliptext/clip_string.h"

namespace controller_test {
namespace {

enum class Show { Demo, Replay };

struct ShowCase {
  Show show;
  int kind, mode;
  bool in_flight;  // the player's move is under way when the show starts
  const char* name;
};

const ShowCase kShowCases[] = {
    {Show::Demo, GameRules::Quadcolor, PlayMode::Strategy, false, "DemoStrategy"},
    {Show::Demo, GameRules::SmartMix, PlayMode::Arcade, false, "DemoArcade"},
    {Show::Demo, GameRules::AdvancedMix, PlayMode::Shootout, false, "DemoShootout"},
    {Show::Replay, GameRules::Quadcolor, PlayMode::Strategy, false, "ReplayStrategy"},
    {Show::Replay, GameRules::SmartMix, PlayMode::Arcade, false, "ReplayArcade"},
    {Show::Replay, GameRules::AdvancedMix, PlayMode::Shootout, false, "ReplayShootout"},
    {Show::Demo, GameRules::Unicolor, PlayMode::Strategy, true, "DemoStrategyMoveInFlight"},
    {Show::Demo, GameRules::SmartMix, PlayMode::Arcade, true, "DemoArcadeMoveInFlight"},
    {Show::Demo, GameRules::Quadcolor, PlayMode::Shootout, true, "DemoShootoutMoveInFlight"},
    {Show::Replay, GameRules::Unicolor, PlayMode::Strategy, true, "ReplayStrategyMoveInFlight"},
    {Show::Replay, GameRules::SmartMix, PlayMode::Arcade, true, "ReplayArcadeMoveInFlight"},
    {Show::Replay, GameRules::Quadcolor, PlayMode::Shootout, true, "ReplayShootoutMoveInFlight"},
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

constexpr int kPlayerMoves = 5;
constexpr int kMostPlayerMoves = 40;
constexpr int kShowMoves = 4;
constexpr size_t kShownValue = 40;

std::string short_value(const std::string& value) {
  return value.size() <= kShownValue ? value : value.substr(0, kShownValue) + "...";
}

// Every key whose value differs, or that only one document holds; empty
// when the two hold the same keys and values.
std::string key_differences(const OConfig& want, const OConfig& got) {
  std::string out;
  for (const auto& [key, value] : want.m_Values) {
    const auto it = got.m_Values.find(key);
    if (it == got.m_Values.end())
      out += key + " missing\n";
    else if (it->second != value)
      out += key + " = " + short_value(it->second) + " instead of " + short_value(value) + "\n";
  }
  for (const auto& [key, value] : got.m_Values)
    if (!want.m_Values.contains(key)) out += key + " = " + short_value(value) + " written besides\n";
  return out;
}

class SaveOverShowTest : public ::testing::TestWithParam<ShowCase> {
 protected:
  // An Arcade game waiting behind "Paused" starts with a click.
  void PlayOn() {
    f.Tick();
    if (f.Game()->m_Paused) f.Click(300, 300);
    ASSERT_FALSE(f.Game()->m_Paused);
    ASSERT_TRUE(f.TickUntilSettled());
  }

  // Ticks until the demo or the replay has launched `moves` times and
  // holds a score other than `score`; the number of launches.
  int TickThroughShowMoves(int moves, int score) {
    AVorlixGame& game = *f.Game();
    int launched = 0;
    bool in_flight = false;
    for (int i = 0; i < 20000 && (launched < moves || game.m_Score == score) && (game.m_Demo || game.m_Replaying);
         ++i) {
      f.Tick();
      if (game.m_MoveInFlight && !in_flight) ++launched;
      in_flight = game.m_MoveInFlight;
    }
    return launched;
  }

  std::string SaveFile() const {
    const ShowCase& c = GetParam();
    return "save/Vorlix_" + std::to_string(c.kind) + "_" + std::to_string(c.mode) + ".sav";
  }

  host_test::HostFixture f;
};

TEST_P(SaveOverShowTest, TheFileHoldsThePlayersGameAndTheNextStartShowsItsScore) {
  const ShowCase& c = GetParam();
  ASSERT_TRUE(f.StartGame(c.kind, c.mode));
  PlayOn();
  test_rng::Rng rng(static_cast<uint32_t>(31 + c.kind * 4 + c.mode));
  if (c.show == Show::Replay) {
    // A finished game to replay; the game-over dialog's OK starts the next.
    play_to_game_over(f, rng);
    ASSERT_TRUE(game_over_shown(f));
    f.GameOverStep(std::nullopt);
    PlayOn();
  }
  // A few moves, and on until the player has scored.
  AVorlixGame& game = *f.Game();
  for (int i = 0; i < kMostPlayerMoves && (i < kPlayerMoves || game.m_Score == 0); ++i) ASSERT_TRUE(play_move(f, rng));
  ASSERT_FALSE(game_over_shown(f));
  ASSERT_GT(game.m_Score, 0);
  if (c.in_flight) {
    const EdgeLaunch pick = offered_edges(game).front();
    ASSERT_TRUE(f.ClickEdge(pick.side, pick.Position()));
    f.Tick(2);
    ASSERT_TRUE(game.m_MoveInFlight);
  }

  // What a save of the player's game writes at this moment.
  game.SaveGame();
  OConfig player = read_save(SaveFile());
  const OConfig player_options = read_save("save/Vorlix.sav");
  ASSERT_FALSE(player.m_Values.empty());
  ASSERT_FALSE(player_options.m_Values.empty());
  const int score = player.GetInt("Game.Options.Score", -1);
  ASSERT_EQ(player.GetInt("Game.GameField.Score", -2), score);

  if (c.show == Show::Demo)
    game.StartDemo(true);
  else
    game.StartReplay(true);
  ASSERT_GE(TickThroughShowMoves(kShowMoves, score), kShowMoves);
  ASSERT_TRUE(c.show == Show::Demo ? game.m_Demo : game.m_Replaying);
  ASSERT_NE(game.m_Score, score) << "the show's own score differs from the player's";

  // The program ends while the show runs: the host saves the game.
  f.EndHost();
  EXPECT_EQ(key_differences(player, read_save(SaveFile())), "");
  EXPECT_EQ(key_differences(player_options, read_save("save/Vorlix.sav")), "");

  // The next start continues the player's game with its score in view.
  f.NewHost();
  ASSERT_TRUE(f.StartGame(c.kind, c.mode));
  AVorlixGame& next = *f.Game();
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(next.m_ScoreText->m_Text, std::to_string(score)) << "as loaded";
  f.Tick();
  EXPECT_EQ(next.m_ScoreText->m_Text, std::to_string(score)) << "on the first frame";
  EXPECT_EQ(next.m_Paused, c.mode == PlayMode::Arcade);
  // And its own save writes the same again.
  next.SaveGame();
  EXPECT_EQ(key_differences(player, read_save(SaveFile())), "");
}

INSTANTIATE_TEST_SUITE_P(DemoAndReplay, SaveOverShowTest, ::testing::ValuesIn(kShowCases),
                         [](const ::testing::TestParamInfo<ShowCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace controller_test
