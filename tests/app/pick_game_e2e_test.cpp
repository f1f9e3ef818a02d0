// Pick game end to end through vorlix-headless: "Play" with a new mode
// starts a game of it, which the settings keep for the next run; "Demo"
// with a new kind starts the demo on a game of that kind.

#include <gtest/gtest.h>

#include <string>

#include "engine/config/config.h"
#include "tests/app/dialog_e2e_util.h"
#include "tests/app/menus_e2e_util.h"

namespace {

using app_test::DataFolder;
using app_test::RunResult;
using menus_e2e::field;
using menus_e2e::state;

// The boxes of the kinds stand at x 90, the modes' at 475, from y 190 one
// under the other 60 apart; "Play" and "Demo" at the bottom.
std::string click_kind(int i) { return menus_e2e::click_box(90, 190 + 60 * i); }
std::string click_mode(int i) { return menus_e2e::click_box(475, 190 + 60 * i); }
std::string play() { return menus_e2e::click_text(550, 520) + menus_e2e::wait_closed(); }
std::string demo() { return menus_e2e::click_text(70, 520) + menus_e2e::wait_closed(); }

std::string open_pick_game() { return menus_e2e::open_menu() + menus_e2e::menu_entry("Pick Game"); }

TEST(PickGameEndToEnd, PlayWithANewModeStartsItAndTheNextRunKeepsIt) {
  DataFolder folder;
  const RunResult r =
      dialog_e2e::run(folder, dialog_e2e::skip_intro() + open_pick_game() + dialog_e2e::settled_shot("pickgame_open") +
                                  click_mode(2) + play() + state("played"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  dialog_e2e::expect_shot(folder, "pickgame_open");
  EXPECT_EQ(field(r, "played", "screen"), "main");
  EXPECT_EQ(field(r, "played", "kind"), "0");
  EXPECT_EQ(field(r, "played", "mode"), "2");
  EXPECT_EQ(field(r, "played", "demo"), "0");
  OConfig settings;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "vorlix.cfg", settings));
  EXPECT_EQ(settings.GetInt("GameMode", -1), 2);
  EXPECT_EQ(settings.GetInt("GameKind", -1), 0);
  const RunResult again = dialog_e2e::run(folder, dialog_e2e::skip_intro() + state("again"));
  EXPECT_EQ(field(again, "again", "mode"), "2");
}

TEST(PickGameEndToEnd, DemoWithANewKindStartsTheDemoOnAGameOfThatKind) {
  DataFolder folder;
  const RunResult r =
      dialog_e2e::run(folder, dialog_e2e::skip_intro() + open_pick_game() + click_kind(2) + demo() + state("demo"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "demo", "screen"), "main");
  EXPECT_EQ(field(r, "demo", "kind"), "2");
  EXPECT_EQ(field(r, "demo", "mode"), "0");
  EXPECT_EQ(field(r, "demo", "demo"), "1");
}

}  // namespace
