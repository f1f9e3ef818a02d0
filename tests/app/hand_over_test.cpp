// The intro hands the window to the main screen: every frame the window
// shows from then on is the main screen's, whole, at its own size, with the
// game it starts with (a continued game, or the new one that a save without
// autosave asks for), never the intro stretched to the new size, a screen
// without its game, or the old game's items before the new game is dealt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "tests/app/program_test_util.h"

namespace {

using program_test::ProgramTest;
namespace hl = plat::headless;

constexpr int kWidth = 800, kHeight = 600;
// Ticks after the hand-over whose frames decide which pixels hold still.
constexpr int kSettleTicks = 6;
// How far from a moving pixel a pixel may still change with it.
constexpr int kAround = 8;

// The pixels that hold still, less those within `around` pixels of one
// that moves.
std::vector<bool> grow_moving(const std::vector<bool>& still, int around) {
  std::vector<bool> out = still;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (still[static_cast<size_t>(y) * kWidth + x]) continue;
      for (int v = std::max(0, y - around); v <= std::min(kHeight - 1, y + around); ++v) {
        for (int u = std::max(0, x - around); u <= std::min(kWidth - 1, x + around); ++u) {
          out[static_cast<size_t>(v) * kWidth + u] = false;
        }
      }
    }
  }
  return out;
}

// What the window showed right after one present.
struct Shown {
  hl::PresentRecord present;
  hl::WindowState window;
  size_t main_clips = 0;
  std::vector<uint32_t> pixels;
};

// The window as the entry makes it, telling the test when its size changes.
class WatchedWindow : public OMainWindow {
 public:
  void OnSize() override {
    if (on_size) on_size();
  }
  std::function<void()> on_size;
};

// Parameter: the autosave setting the game was left with.
class HandOverTest : public ProgramTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    hl::on_present({});
    ProgramTest::TearDown();
  }

  // A first run leaves a game with score 11 and the autosave setting.
  void leave_game_with_score() {
    start();
    ASSERT_NE(MainScreen, nullptr);
    ASSERT_NE(main().m_Game, nullptr);
    auto* game = dynamic_cast<SpaceVorlix::AVorlixGame*>(main().m_Game);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->m_Board, nullptr);
    game->m_Score = 11;
    game->m_Board->Score = 11;
    main().m_GlobalAutosave = GetParam() ? 1 : 0;
    close_window();
  }

  void create_watched() {
    auto watched = std::make_unique<WatchedWindow>();
    watched->on_size = [this] {
      const hl::WindowState state = hl::window_state();
      if (state.client.width != kWidth || state.client.height != kHeight || MainScreen == nullptr) return;
      grown = true;
      clips_at_growth = main().m_Clips.size();
      presents_at_growth = hl::records().presents.size();
    };
    watched->SetBackgroundColour(0xCCCCFF);
    watched->SetNoCaption(true);
    watched->SetFixedSize(true);
    watched->SetTickInterval(30);
    ASSERT_TRUE(watched->Create("Vorlix", "OMainWindow", kWidth, kHeight, plat::kShowNormal));
    watched->Show();
    window = std::move(watched);
  }

  // Every present while the intro is current starts the record again.
  void record_presents() {
    hl::on_present([this](const hl::PresentRecord& record) {
      if (IntroWnd != nullptr && CurrentScreen == IntroWnd) {
        shown.clear();
        return;
      }
      shown.push_back(
          {record, hl::window_state(), MainScreen != nullptr ? main().m_Clips.size() : 0, hl::front_buffer()});
    });
  }

  std::vector<Shown> shown;
  bool grown = false;
  size_t clips_at_growth = 0;
  size_t presents_at_growth = 0;
};

TEST_P(HandOverTest, EveryFrameAfterTheIntroIsAWholeMainScreenFrameWithItsGame) {
  leave_game_with_score();
  create_watched();
  ASSERT_NE(IntroWnd, nullptr);
  record_presents();
  tick(3);
  ASSERT_EQ(CurrentScreen, IntroWnd);
  shown.clear();

  click(100, 100);
  ASSERT_EQ(CurrentScreen, MainScreen);
  const size_t hand_over_presents = shown.size();

  // The first finished tick's frame, and the pixels that stay as it drew
  // them over the ticks after it (the sparkles and the letters move).
  std::vector<std::vector<uint32_t>> frames;
  for (int i = 0; i < kSettleTicks; ++i) {
    tick();
    frames.push_back(hl::front_buffer());
  }
  hl::on_present({});
  const std::vector<uint32_t>& first = frames.front();
  ASSERT_EQ(first.size(), static_cast<size_t>(kWidth) * kHeight);
  std::vector<bool> still(first.size(), true);
  size_t still_count = first.size();
  for (const auto& frame : frames) {
    for (size_t p = 0; p < first.size(); ++p) {
      if (still[p] && frame[p] != first[p]) {
        still[p] = false;
        --still_count;
      }
    }
  }
  // A sparkle's glow reaches past the pixels that changed in these ticks.
  still = grow_moving(still, kAround);
  still_count = static_cast<size_t>(std::count(still.begin(), still.end(), true));
  // The comparison below looks at most of the window.
  ASSERT_GT(still_count, first.size() * 95 / 100);

  // The score the game starts with shows: the old one when the game goes
  // on, 0 for a new game.
  EXPECT_EQ(main().m_Game->m_Score, GetParam() ? 11 : 0);

  ASSERT_GE(hand_over_presents, 1u);
  ASSERT_GT(shown.size(), hand_over_presents);
  for (size_t i = 0; i < shown.size(); ++i) {
    const Shown& s = shown[i];
    SCOPED_TRACE("present " + std::to_string(i) + (i < hand_over_presents ? " (hand-over)" : " (tick)"));
    EXPECT_EQ(s.present.client.width, kWidth);
    EXPECT_EQ(s.present.client.height, kHeight);
    EXPECT_EQ(s.window.client.width, kWidth);
    EXPECT_EQ(s.window.client.height, kHeight);
    ASSERT_EQ(s.pixels.size(), first.size());
    size_t differ = 0;
    for (size_t p = 0; p < first.size(); ++p) differ += still[p] && s.pixels[p] != first[p] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "pixels unlike the first finished tick's frame";
  }

  // The window grows only when the main screen's first frame is ready:
  // that frame, whole, is the next thing it shows, with nothing built in
  // between.
  ASSERT_TRUE(grown);
  ASSERT_GT(hl::records().presents.size(), presents_at_growth);
  const Shown& after_growth = shown[0];
  EXPECT_EQ(after_growth.present.dst, (plat::Rect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(after_growth.main_clips, clips_at_growth) << "the game was built after the window grew";
}

INSTANTIATE_TEST_SUITE_P(Autosave, HandOverTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "On" : "Off"; });

}  // namespace
