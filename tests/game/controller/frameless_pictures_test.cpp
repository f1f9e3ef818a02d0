// Sparkles and border pieces read from a container that holds no frame (a
// valid header and nothing else): the game starts and plays on them, and
// every sparkle and edge button it makes of them goes again, although the
// screen never takes one. Counted by the clips alive, so that a leak fails
// here and not only under a leak checker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controller_test_util.h"
#include "engine/clip/clip.h"
#include "engine/clip/star.h"
#include "platform/headless/headless.h"
#include "tools/hostile/hostile_pictures.h"

namespace controller_test {
namespace {

namespace fs = std::filesystem;

// The file in the game's folder is a link into the data set: the link
// goes, an empty container takes its place.
void make_frameless(const fs::path& file) {
  fs::remove(file);
  const hostile::Bytes bytes = hostile::frameless_container();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// Every border piece of every colour and skin.
void make_borders_frameless() {
  std::vector<fs::path> borders;
  for (const fs::directory_entry& entry : fs::directory_iterator("clp")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("gbh") || name.starts_with("gbv")) borders.push_back(entry.path());
  }
  ASSERT_GE(borders.size(), 12u) << "two pieces a colour";
  for (const fs::path& file : borders) make_frameless(file);
}

void start(host_test::HostFixture& f, int kind) {
  ASSERT_TRUE(f.StartGame(kind, PlayMode::Strategy));
  f.Tick();
  if (f.Game()->m_Paused) f.Click(300, 300);
  ASSERT_TRUE(f.TickUntilSettled());
  ASSERT_TRUE(f.Game()->m_ExplodeEffect) << "sparkles are thrown only with the effect on";
}

// Ticks until the sparkles on the host have faded out; false when some
// never do.
bool sparkles_fade(host_test::HostFixture& f) {
  const auto is_sparkle = [](const OClip* clip) { return dynamic_cast<const AStar*>(clip) != nullptr; };
  for (int i = 0; i < 1000; ++i) {
    if (std::none_of(f.Host().m_Clips.begin(), f.Host().m_Clips.end(), is_sparkle)) return true;
    f.Tick();
  }
  return false;
}

// Runs the demo until it has launched `count` moves; the launches made.
int demo_launches(host_test::HostFixture& f, int count) {
  AVorlixGame& game = *f.Game();
  game.StartDemo(true);
  int launched = 0;
  for (int i = 0; i < 20000 && launched < count && game.m_Demo; ++i) {
    const bool before = game.m_MoveInFlight;
    f.Tick();
    if (!before && game.m_MoveInFlight) ++launched;
  }
  game.EndDemo(true);
  return launched;
}

// Sparkles come from exploding groups, cubes fading in, a button pulsing
// under the pointer and the demo's launches. Each way runs in games of
// three kinds, one after the other, on a fresh host, and throws sparkles in
// each game; once the last game is gone, the clips alive are those the host
// had before the first.
TEST(FramelessPictures, SparklesOfAnEmptyPictureAreDeletedWhereverTheyAreThrown) {
  struct Way {
    const char* name;
    // Plays one game's share; false when the game did not get there.
    std::function<bool(host_test::HostFixture&)> play;
  };
  const Way ways[] = {
      {"groups explode and new cubes fade in",
       [](host_test::HostFixture& f) {
         test_rng::Rng rng(7);
         const int score = f.Game()->m_Score;
         for (int i = 0; i < 12 && !game_over_shown(f); ++i) {
           if (!play_move(f, rng)) return false;
         }
         return f.Game()->m_Score > score;
       }},
      {"an edge button pulses under the pointer",
       [](host_test::HostFixture& f) {
         const std::vector<EdgeLaunch> edges = offered_edges(*f.Game());
         if (edges.empty()) return false;
         const SpaceVorlix::AMyButton* button = f.Game()->EdgeButton(edges[0].side, edges[0].Position());
         plat::headless::set_cursor(static_cast<int>(button->m_X) + button->m_Width / 2,
                                    static_cast<int>(button->m_Y) + button->m_Height / 2);
         bool pulsed = false;
         for (int i = 0; i < 400; ++i) {
           f.Tick();
           pulsed = pulsed || button->m_PulseStep != 0;
         }
         plat::headless::set_cursor(0, 0);
         return pulsed;
       }},
      {"the demo launches", [](host_test::HostFixture& f) { return demo_launches(f, 4) == 4; }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    host_test::HostFixture f;
    ASSERT_NO_FATAL_FAILURE(make_frameless("clp/gst.clp"));
    const int clips = OClip::LiveCount();
    for (int kind : {GameRules::Unicolor, GameRules::SmartMix, GameRules::Quadcolor}) {
      ASSERT_NO_FATAL_FAILURE(start(f, kind));
      const int64_t thrown = AStar::MadeCount();
      EXPECT_TRUE(way.play(f)) << "kind " << kind;
      EXPECT_GT(AStar::MadeCount(), thrown) << "kind " << kind << ": no sparkle was thrown";
    }
    f.Host().DeleteGame();
    EXPECT_EQ(OClip::LiveCount(), clips);
  }
}

// Edge buttons copied from an empty border piece stay in their slots, where
// the demo finds them, but the screen does not take them. They go with
// every new board, with each launch the demo makes, and with the game. The
// sparkles are real ones here: they are let fade out before each count.
TEST(FramelessPictures, EdgeButtonsOfAnEmptyBorderGoWithTheirBoardAndTheGame) {
  host_test::HostFixture f;
  ASSERT_NO_FATAL_FAILURE(make_borders_frameless());
  const int clips = OClip::LiveCount();
  ASSERT_NO_FATAL_FAILURE(start(f, GameRules::Unicolor));
  AVorlixGame& game = *f.Game();
  ASSERT_GT(button_count(game), 0);
  for (const EdgeLaunch& edge : offered_edges(game)) {
    ASSERT_EQ(game.EdgeButton(edge.side, edge.Position())->m_Screen, nullptr) << "not on the screen";
  }
  // A new board of the same kind leaves as many clips alive as the last.
  std::vector<int> alive;
  for (int i = 0; i < 4; ++i) {
    game.NewGame();
    ASSERT_TRUE(f.TickUntilSettled());
    ASSERT_GT(button_count(game), 0);
    ASSERT_TRUE(sparkles_fade(f));
    alive.push_back(OClip::LiveCount());
  }
  EXPECT_EQ(alive, std::vector<int>(alive.size(), alive.front()));
  EXPECT_EQ(demo_launches(f, 6), 6);
  f.Host().DeleteGame();
  ASSERT_TRUE(sparkles_fade(f));
  EXPECT_EQ(OClip::LiveCount(), clips);
}

}  // namespace
}  // namespace controller_test
