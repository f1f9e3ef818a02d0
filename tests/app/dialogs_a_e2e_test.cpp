// The questions, game over, the Top-10 screen and publishing end to end:
// vorlix-headless in a fresh folder, driven by a script, its shots compared
// with golden pictures, its files read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "generated/vorlix_score_service.h"
#include "tests/app/dialog_e2e_util.h"
#include "tests/support/golden.h"

namespace {

using app_test::DataFolder;
using app_test::line_starting;
using app_test::RunResult;
using dialog_e2e::click_in_dialog;
using dialog_e2e::settled_shot;
using dialog_e2e::skip_intro;

// The frame buttons of the main screen, and the bottom edge's launch
// button at position 6.
const std::string kExitButton = "click 785 16\n";
const std::string kNewGameButton = "click 682 16\n";
const std::string kLaunchBottom6 = "click 301 580\n";
// Long enough for any press to fade, a screen to cover or uncover and a
// move to settle.
const std::string kPause = "wait 1500\n";

std::string field_of(const RunResult& r, const std::string& label, const std::string& key) {
  return app_test::line_field(r, "state " + label, key);
}

std::string screen_of(const RunResult& r, const std::string& label) { return field_of(r, label, "screen"); }

// The game save of a kind and mode holding a board one launch from empty:
// three cubes of colour 1 in column 6, rows 1 to 3, so that a launch from
// the bottom edge's position 6 makes a group of four and clears the board.
// Its Top-10 text is `table`. With `keep_one`, a cube of colour 2 in the
// bottom row's corner stays: the launch scores and the game goes on.
void write_one_launch_save(const DataFolder& folder, int kind, int mode, const std::string& table,
                           bool keep_one = false) {
  std::vector<dialog_e2e::SavedCube> cubes = {{1 * 13 + 6, 1}, {2 * 13 + 6, 1}, {3 * 13 + 6, 1}};
  if (keep_one) cubes.push_back({11 * 13 + 1, 2});
  dialog_e2e::write_board_save(folder, kind, mode, cubes, -10, table);
}

std::string stored_table(const DataFolder& folder, int kind, int mode) {
  OConfig save;
  if (!dialog_e2e::read_document(folder, dialog_e2e::save_file(kind, mode), save)) return "<unreadable>";
  return save.GetString("Game.Scores.Table", "<none>");
}

// The board cleared by one launch; the game-over text is shown.
std::string clear_the_board() { return skip_intro() + kLaunchBottom6 + "wait 4000\nstate over\n"; }

// The click on the main screen that asks for the game-over dialog.
std::string open_game_over() { return "click 300 300\n"; }

TEST(DialogsEndToEnd, ExitNoKeepsThePlayYesEndsTheRun) {
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"GlobalAutosave", 0}});
  const RunResult r =
      dialog_e2e::run(folder, skip_intro() + kExitButton + settled_shot("exit_open") + "state asked\n" +
                                  click_in_dialog(540, 370) + kPause + "state after_no\n" + kExitButton + kPause +
                                  "state asked_again\n" + click_in_dialog(170, 370) + kPause + "state after_yes\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(screen_of(r, "asked"), "exit");
  EXPECT_EQ(screen_of(r, "after_no"), "main");
  EXPECT_EQ(screen_of(r, "asked_again"), "exit");
  EXPECT_EQ(line_starting(r, "state after_yes"), "") << "the run ended at Yes";
  dialog_e2e::expect_shot(folder, "exit_open");
}

// A launch that explodes gives a score, so the new-game button asks first.
TEST(DialogsEndToEnd, RestartNoKeepsTheGameYesStartsOne) {
  DataFolder folder;
  write_one_launch_save(folder, 0, 0, "", true);
  const RunResult r =
      dialog_e2e::run(folder, skip_intro() + kLaunchBottom6 + kPause + "state played\n" + kNewGameButton +
                                  settled_shot("restart_open") + "state asked\n" + click_in_dialog(540, 390) + kPause +
                                  "state after_no\n" + kNewGameButton + kPause + click_in_dialog(170, 390) + kPause +
                                  "state after_yes\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(field_of(r, "played", "moves"), "1");
  ASSERT_NE(field_of(r, "played", "score"), "0");
  EXPECT_EQ(screen_of(r, "asked"), "restart");
  EXPECT_EQ(screen_of(r, "after_no"), "main");
  EXPECT_EQ(field_of(r, "after_no", "moves"), "1");
  EXPECT_EQ(field_of(r, "after_no", "score"), field_of(r, "played", "score"));
  EXPECT_EQ(screen_of(r, "after_yes"), "main");
  EXPECT_EQ(field_of(r, "after_yes", "moves"), "0");
  EXPECT_EQ(field_of(r, "after_yes", "score"), "0");
  dialog_e2e::expect_shot(folder, "restart_open");
}

// Ten records of the table far above the board's score, best first.
std::string ten_high_records() {
  std::string table;
  for (int i = 9; i >= 0; --i) table += "1-1-126\tHigh" + std::to_string(i) + "\t0\t500000" + std::to_string(i) + "\n";
  return table;
}

// The name field starts with "Anonymous" and the caret before it: nine
// Deletes empty it.
std::string type_name(const std::string& name) {
  std::string script;
  for (int i = 0; i < 9; ++i) script += "key 46\n";
  return script + "type " + name + "\n";
}

TEST(DialogsEndToEnd, AQualifyingGameEntersTheTypedNameWhichSurvivesASecondRun) {
  DataFolder folder;
  write_one_launch_save(folder, 0, 0, "");
  const std::string first = clear_the_board() + open_game_over() + settled_shot("gameover_qualifying") +
                            "state asked\n" + type_name("Zoe Q") + "key Enter\n" + settled_shot("top10_records") +
                            "state table\n" + click_in_dialog(300, 555) + kPause + "state back\n";
  RunResult r = dialog_e2e::run(folder, first);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "over", "main"), "7") << "the game-over text shows";
  EXPECT_EQ(screen_of(r, "asked"), "gameover");
  EXPECT_EQ(screen_of(r, "table"), "top10");
  EXPECT_EQ(screen_of(r, "back"), "main");
  EXPECT_EQ(field_of(r, "back", "score"), "0") << "a new game";
  const std::string score = field_of(r, "over", "score");
  ASSERT_NE(score, "0");
  dialog_e2e::expect_shot(folder, "gameover_qualifying");
  dialog_e2e::expect_shot(folder, "top10_records");
  EXPECT_NE(stored_table(folder, 0, 0).find("17-12-126\tZoe Q\t0\t" + score + "\n"), std::string::npos)
      << stored_table(folder, 0, 0);
  OConfig settings;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "vorlix.cfg", settings));
  EXPECT_EQ(settings.GetString("PlayerName", ""), "Zoe Q");

  // The next run: the name comes pre-filled, the table holds the first record.
  write_one_launch_save(folder, 0, 0, stored_table(folder, 0, 0));
  r = dialog_e2e::run(folder, clear_the_board() + open_game_over() + kPause + "key Enter\n" + kPause + "state table\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(screen_of(r, "table"), "top10");
  const std::string table = stored_table(folder, 0, 0);
  const std::string record = "17-12-126\tZoe Q\t0\t" + score + "\n";
  ASSERT_NE(table.find(record), std::string::npos) << table;
  EXPECT_NE(table.find(record, table.find(record) + 1), std::string::npos) << "two records: " << table;
}

// "100\tZoe Q" in Strategy, Easyride: the record "100\t14\tZoe Q\tvxg\texe"
// (19 bytes), encoded by hand with the settings' default constants.
TEST(DialogsEndToEnd, PublishOpensTheHandComputedLink) {
  const unsigned char default_table[10] = {59, 145, 14, 199, 82, 244, 41, 134, 109, 26};
  if (vorlix_score_service::kMask != 0xA5 || vorlix_score_service::kChain != 0x5C ||
      !std::equal(std::begin(default_table), std::end(default_table), std::begin(vorlix_score_service::kTable))) {
    GTEST_SKIP() << "the digits were worked out for the default encoding constants";
  }
  DataFolder folder;
  write_one_launch_save(folder, 0, 0, "");
  const RunResult r =
      dialog_e2e::run(folder, clear_the_board() + open_game_over() + kPause + type_name("Zoe Q") +
                                  "key Enter\nwait 3000\n" + click_in_dialog(25, 555) + kPause + "state back\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(field_of(r, "over", "score"), "100");
  EXPECT_EQ(screen_of(r, "back"), "main");
  EXPECT_EQ(line_starting(r, "open-url "), "open-url \"https://" + std::string(vorlix_score_service::kHost) +
                                               "/cgi-bin/gameres.pl?g=vxg&e="
                                               "055165091198082205017131080073014155075182010139039153003118038140\"");
}

// Played again with the installed font, for a person to look at
// (--review-pictures).
[[maybe_unused]] const bool kGameOverReview = golden::add_review("GameOverWithTheRealFont", [] {
  for (const bool qualifying : {true, false}) {
    DataFolder folder;
    write_one_launch_save(folder, 0, 0, qualifying ? "" : ten_high_records());
    const std::string shot = qualifying ? "gameover_qualifying" : "gameover_other";
    const RunResult r = dialog_e2e::run(folder, clear_the_board() + open_game_over() + settled_shot(shot), {}, true);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    dialog_e2e::keep_for_review(folder, shot);
  }
});

// Ten records far above the board's score: no name field, and Continue
// only closes; the table stays as it was.
TEST(DialogsEndToEnd, AGameOverThatDoesNotQualify) {
  DataFolder folder;
  const std::string table = ten_high_records();
  write_one_launch_save(folder, 0, 0, table);
  const RunResult r =
      dialog_e2e::run(folder, clear_the_board() + open_game_over() + settled_shot("gameover_other") + "state asked\n" +
                                  click_in_dialog(260, 535) + kPause + "state back\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(screen_of(r, "asked"), "gameover");
  EXPECT_EQ(screen_of(r, "back"), "main");
  EXPECT_EQ(field_of(r, "back", "score"), "0");
  EXPECT_EQ(stored_table(folder, 0, 0), table);
  dialog_e2e::expect_shot(folder, "gameover_other");
}

TEST(DialogsEndToEnd, ClearAsksNoKeepsTheTableYesEmptiesIt) {
  DataFolder folder;
  write_one_launch_save(folder, 0, 0, "");
  const std::string clear = click_in_dialog(585, 555);
  const RunResult r =
      dialog_e2e::run(folder, clear_the_board() + open_game_over() + kPause + "key Enter\nwait 3000\n" + clear +
                                  settled_shot("cleartop10_open") + "state asked\n" + click_in_dialog(545, 370) +
                                  "wait 2500\n" + "state after_no\n" + clear + "wait 2500\n" +
                                  click_in_dialog(170, 370) + settled_shot("top10_fillers") + "state after_yes\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(screen_of(r, "asked"), "cleartop10");
  EXPECT_EQ(screen_of(r, "after_no"), "top10");
  EXPECT_EQ(screen_of(r, "after_yes"), "top10");
  dialog_e2e::expect_shot(folder, "cleartop10_open");
  dialog_e2e::expect_shot(folder, "top10_fillers");
  // Saved with the game at exit: nothing but fillers is left of the table.
  const std::string table = stored_table(folder, 0, 0);
  EXPECT_EQ(table.find("Anonymous"), std::string::npos) << table;
  EXPECT_NE(table.find("USD\tNOBODY\t0\t0\n"), std::string::npos) << table;
}

TEST(DialogsEndToEnd, ASniperTableShowsLaunches) {
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"GameMode", 2}});
  write_one_launch_save(folder, 0, 2, "");
  const RunResult r = dialog_e2e::run(folder, clear_the_board() + open_game_over() + kPause + "key Enter\n" +
                                                  settled_shot("top10_sniper") + "state table\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(screen_of(r, "table"), "top10");
  EXPECT_EQ(stored_table(folder, 0, 2), "17-12-126\tAnonymous\t200\t9999999\n");
  dialog_e2e::expect_shot(folder, "top10_sniper");
}

}  // namespace
