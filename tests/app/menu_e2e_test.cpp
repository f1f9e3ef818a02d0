// The menu end to end through vorlix-headless: each entry opens its screen
// over the menu and closing that screen brings back the main screen, not
// the menu; "Replay" shows while the game keeps a finished game, and
// "Replay" and "Demo" start on the running game.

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

TEST(MenuEndToEnd, EachEntryOpensItsScreenAndClosingItReturnsToTheMainScreen) {
  struct Case {
    const char* entry;
    const char* screen;
    const char* close;
  };
  // With autosave off, "Exit" asks; its "No" (Escape) keeps the program.
  const Case cases[] = {
      {"Help", "help", "key Escape\n"},       {"Pick Game", "pickgame", "key Escape\n"},
      {"Options", "options", "key Escape\n"}, {"Top 10", "top10", "key Escape\n"},
      {"Exit", "exit", "key Escape\n"},
  };
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"GlobalAutosave", 0}});
  // The menu's own close first, then each entry.
  std::string script = dialog_e2e::skip_intro() + menus_e2e::open_menu() + state("menu") + "key Escape\n" +
                       menus_e2e::wait_closed() + state("back_menu");
  for (const Case& c : cases) {
    const std::string name(c.screen);
    script += menus_e2e::open_menu() + menus_e2e::menu_entry(c.entry) + state("open_" + name) + c.close +
              menus_e2e::wait_closed() + state("back_" + name);
  }
  const RunResult r = dialog_e2e::run(folder, script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "menu", "screen"), "menu");
  EXPECT_EQ(field(r, "back_menu", "screen"), "main");
  for (const Case& c : cases) {
    const std::string name(c.screen);
    EXPECT_EQ(field(r, "open_" + name, "screen"), name) << c.entry;
    EXPECT_EQ(field(r, "back_" + name, "screen"), "main") << c.entry;
    EXPECT_EQ(field(r, "back_" + name, "main"), "3") << c.entry << ": uncovered and playing";
  }
}

// A first run leaves a save whose game log becomes the finished game of
// the second run's save: the menu then offers "Replay".
TEST(MenuEndToEnd, ReplayShowsForAFinishedGameAndReplayAndDemoStartOnTheGame) {
  DataFolder folder;
  ASSERT_EQ(dialog_e2e::run(folder, dialog_e2e::skip_intro() + "wait 300\n").exit_code, 0);
  ASSERT_TRUE(dialog_e2e::keep_log_as_finished_game(folder));

  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + menus_e2e::open_menu() + dialog_e2e::settled_shot("menu_replay") +
                  menus_e2e::click_text(menu::kReplay.x, menu::kReplay.y) + "wait 1000\n" + state("replay") +
                  "wait 2000\n" + menus_e2e::open_menu() + menus_e2e::menu_entry("Demo") + "wait 500\n" +
                  state("demo"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  dialog_e2e::expect_shot(folder, "menu_replay");
  EXPECT_EQ(field(r, "replay", "replay"), "1");
  EXPECT_EQ(field(r, "demo", "demo"), "1");
  EXPECT_EQ(field(r, "demo", "screen"), "main");
}

}  // namespace
