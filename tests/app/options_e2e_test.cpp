// The options dialog end to end through vorlix-headless: the volumes, music
// off, skins by left and right click, speed and background, applied with OK;
// the dialog opened again shows them, the files hold them, and a second run
// shows the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/config/config.h"
#include "tests/app/dialog_e2e_util.h"
#include "tests/app/menus_e2e_util.h"
#include "tests/support/golden.h"

namespace {

using app_test::DataFolder;
using app_test::RunResult;
using menus_e2e::click_segment;
using menus_e2e::field;
using menus_e2e::state;

constexpr int kBarsX = 350, kBarSpacing = 3;
constexpr int kSoundY = 405, kMusicY = 475, kBackgroundY = 327;
constexpr int kSpeedX = 290, kSpeedY = 252, kSpeedSpacing = 13;

std::string open_options() { return menus_e2e::click_frame_button(5) + menus_e2e::wait_open(); }

// Preview i stands at (48 i + 300, 190), 38 pixels square.
std::string preview(int i, bool right) {
  return std::string(right ? "rclick " : "click ") + std::to_string(dialog_e2e::at_x(48 * i + 300 + 19)) + " " +
         std::to_string(dialog_e2e::at_y(190 + 19)) + "\n";
}

// The middles of every box, bar segment and skin preview of the dialog,
// where their pictures are opaque: what they show, whatever the covered
// screen shows around them.
std::vector<std::pair<int, int>> control_middles() {
  const menus_e2e::Box& b = menus_e2e::box();
  std::vector<std::pair<int, int>> out;
  const auto add_box = [&out, &b](int x, int y) {
    out.emplace_back(dialog_e2e::at_x(x + b.width / 2), dialog_e2e::at_y(y + b.height / 2));
  };
  for (const int y : {kSoundY, kMusicY, kBackgroundY}) {
    for (int i = 0; i < 10; ++i) add_box(kBarsX + kBarSpacing * (i + 1) + b.width * i, y);
  }
  for (int i = 0; i < 6; ++i) add_box(kSpeedX + kSpeedSpacing * (i + 1) + b.width * i, kSpeedY);
  for (const int y : {50, 83, 116, 152}) add_box(90, y);
  for (const int y : {63, 103, 143}) add_box(400, y);
  add_box(50, kSoundY);
  add_box(50, kMusicY);
  for (int i = 0; i < 6; ++i) out.emplace_back(dialog_e2e::at_x(48 * i + 300 + 19), dialog_e2e::at_y(190 + 19));
  return out;
}

// Largest difference of one colour channel.
int channel_difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, std::abs(d));
  }
  return most;
}

// The 7 x 7 pixels around (ax, ay) in a look the same as those around
// (bx, by) in b: a skin lets a little of what is under it through, so a few
// levels of a channel may differ, never the picture.
bool same_middle(const golden::Picture& a, int ax, int ay, const golden::Picture& b, int bx, int by) {
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const uint32_t pa = a.pixels[static_cast<size_t>((ay + dy) * a.width + ax + dx)];
      const uint32_t pb = b.pixels[static_cast<size_t>((by + dy) * b.width + bx + dx)];
      if (channel_difference(pa, pb) > 8) return false;
    }
  }
  return true;
}

void expect_same_controls(const golden::Picture& a, const golden::Picture& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  for (const auto& [x, y] : control_middles()) EXPECT_TRUE(same_middle(a, x, y, b, x, y)) << "at " << x << ", " << y;
}

std::string ok() { return menus_e2e::click_text(130, 555) + menus_e2e::wait_closed(); }

// The level boxes stand at x 90, one under the other.
constexpr int kLevelBoxY[] = {50, 83, 116, 152};

TEST(OptionsEndToEnd, ChangesAppliedWithOkShowAgainAndComeBackInTheNextRun) {
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"SoundVolume", 32768}, {"MusicVolume", 40000}});
  const std::string changes =
      click_segment(kBarsX, kSoundY, kBarSpacing, 9) + click_segment(kBarsX, kMusicY, kBarSpacing, 2) +
      menus_e2e::click_box(50, kMusicY) + preview(0, false) + preview(0, false) + preview(5, true) +
      click_segment(kSpeedX, kSpeedY, kSpeedSpacing, 5) + click_segment(kBarsX, kBackgroundY, kBarSpacing, 8);
  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + open_options() + state("fresh") + dialog_e2e::settled_shot("options_fresh") +
                  changes + state("changed") + ok() + state("closed") + open_options() +
                  dialog_e2e::settled_shot("options_changed") + "key Escape\n" + menus_e2e::wait_closed());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "fresh", "screen"), "options");
  EXPECT_EQ(field(r, "changed", "music"), "0") << "at once";
  EXPECT_EQ(field(r, "closed", "screen"), "main");
  dialog_e2e::expect_shot(folder, "options_fresh");
  dialog_e2e::expect_shot(folder, "options_changed");

  OConfig settings;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "vorlix.cfg", settings));
  EXPECT_EQ(settings.GetInt("SoundVolume", -1), 65535);
  EXPECT_EQ(settings.GetInt("MusicVolume", -1), 14563);
  EXPECT_EQ(settings.GetInt("Music", -1), 0);
  EXPECT_EQ(settings.GetInt("BackgroundLight", -1), 8);
  OConfig options;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "save/Vorlix.sav", options));
  EXPECT_EQ(options.GetInt("Game.Options.Skin_0", -1), 2);
  EXPECT_EQ(options.GetInt("Game.Options.Skin_5", -1), 4);
  EXPECT_EQ(options.GetInt("Game.Options.Skin_1", -1), 0);
  EXPECT_EQ(options.GetInt("Game.Options.Speed", -1), 5);

  // The tiles under the dialog are the next run's own: only the controls
  // are compared.
  golden::Picture first, second;
  ASSERT_TRUE(golden::read_png(folder.file("shots/options_changed.png"), first));
  const RunResult again =
      dialog_e2e::run(folder, dialog_e2e::skip_intro() + open_options() + dialog_e2e::settled_shot("options_next_run") +
                                  "key Escape\n" + menus_e2e::wait_closed());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  ASSERT_TRUE(golden::read_png(folder.file("shots/options_next_run.png"), second));
  expect_same_controls(first, second);
}

// A new level asks first: "No" (Escape) comes back to the dialog with the
// old level, "Yes" (Enter) starts a game of the new one. The next run plays
// that level, the dialog shows it as before and the game's save holds it.
TEST(OptionsEndToEnd, ANewLevelIsAskedForThenStartsAndComesBackInTheNextRun) {
  DataFolder folder;
  const std::string novice = menus_e2e::click_box(90, kLevelBoxY[1]);
  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + state("before") + open_options() +
                  dialog_e2e::settled_shot("options_level_before") + novice + ok() + state("asked") + "key Escape\n" +
                  menus_e2e::wait_closed() + state("refused") + novice + ok() + state("asked_again") + "key Enter\n" +
                  menus_e2e::wait_closed() + state("restarted") + open_options() +
                  dialog_e2e::settled_shot("options_level_first") + "key Escape\n" + menus_e2e::wait_closed());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "before", "level"), "0");
  EXPECT_EQ(field(r, "asked", "screen"), "restart");
  EXPECT_EQ(field(r, "refused", "screen"), "options");
  EXPECT_EQ(field(r, "refused", "level"), "0");
  EXPECT_EQ(field(r, "asked_again", "screen"), "restart");
  EXPECT_EQ(field(r, "restarted", "screen"), "main");
  EXPECT_EQ(field(r, "restarted", "level"), "1");
  OConfig save;
  ASSERT_TRUE(dialog_e2e::read_document(folder, dialog_e2e::save_file(0, 0), save));
  EXPECT_EQ(save.GetInt("Game.Options.Level", -1), 1);

  const RunResult again = dialog_e2e::run(folder, dialog_e2e::skip_intro() + state("again") + open_options() +
                                                      dialog_e2e::settled_shot("options_level_next") + "key Escape\n" +
                                                      menus_e2e::wait_closed());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(field(again, "again", "level"), "1");
  golden::Picture before, first, second;
  ASSERT_TRUE(golden::read_png(folder.file("shots/options_level_before.png"), before));
  ASSERT_TRUE(golden::read_png(folder.file("shots/options_level_first.png"), first));
  ASSERT_TRUE(golden::read_png(folder.file("shots/options_level_next.png"), second));
  // "Novice" now looks as "Easyride" did before, and the other way round.
  const menus_e2e::Box& b = menus_e2e::box();
  const int x = dialog_e2e::at_x(90 + b.width / 2);
  const int easyride = dialog_e2e::at_y(kLevelBoxY[0] + b.height / 2);
  const int novice_y = dialog_e2e::at_y(kLevelBoxY[1] + b.height / 2);
  EXPECT_FALSE(same_middle(before, x, easyride, before, x, novice_y)) << "checked and unchecked look alike";
  EXPECT_TRUE(same_middle(first, x, novice_y, before, x, easyride));
  EXPECT_TRUE(same_middle(first, x, easyride, before, x, novice_y));
  expect_same_controls(first, second);
}

// Cancel puts the volumes and the music back; nothing else changed.
TEST(OptionsEndToEnd, CancelPutsTheSoundAndTheMusicBack) {
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"SoundVolume", 32768}, {"MusicVolume", 40000}});
  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + open_options() + click_segment(kBarsX, kSoundY, kBarSpacing, 0) +
                  menus_e2e::click_box(50, kMusicY) + preview(3, false) + state("changed") +
                  menus_e2e::click_text(440, 555) + menus_e2e::wait_closed() + state("cancelled"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "changed", "music"), "0");
  EXPECT_EQ(field(r, "cancelled", "music"), "1");
  EXPECT_EQ(field(r, "cancelled", "screen"), "main");
  OConfig settings;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "vorlix.cfg", settings));
  EXPECT_EQ(settings.GetInt("SoundVolume", -1), 32768);
  EXPECT_EQ(settings.GetInt("MusicVolume", -1), 40000);
  OConfig options;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "save/Vorlix.sav", options));
  EXPECT_EQ(options.GetInt("Game.Options.Skin_3", -1), 0);
}

}  // namespace
