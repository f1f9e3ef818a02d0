/*
 * Prepares a data folder, runs the headless program in it and checks the pictures it leaves. A
 * test first writes settings or saves, which go through write_document into keyed files, then puts
 * a script together from the line helpers and gives it to run. The shots land under kShotFolder in
 * that folder, where expect_shot, read_shot and keep_for_review look for them by name through
 * shot_path. Nothing is held between calls except the folder's files.
 */
#include "tests/app/dialog_e2e_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tests/support/golden.h"

namespace dialog_e2e {

namespace fs = std::filesystem;

namespace {

// Relative on purpose: run passes it to a child whose working folder is the DataFolder, and
// shot_path joins it to the same folder, so both mean one place.
const char* const kShotFolder = "shots";

std::string shot_path(const app_test::DataFolder& folder, const std::string& name) {
  return folder.file(std::string(kShotFolder) + "/" + name + ".png");
}

}  // namespace

std::string skip_intro() { return "click 10 100\nwait 30\n"; }

std::string settled_shot(const std::string& name) { return "cursor -50 -50\nwait 2500\nshot " + name + "\n"; }

// The dialog point (100, 50) gives "click 110 50", because the dialog starts 10 pixels from the
// window's left edge.
std::string click_in_dialog(int dialog_x, int dialog_y) {
  return "click " + std::to_string(at_x(dialog_x)) + " " + std::to_string(at_y(dialog_y)) + "\n";
}

void write_settings(const app_test::DataFolder& folder, const std::vector<Setting>& settings) {
  OConfig document;
  for (const Setting& s : settings) {
    // The variant's type decides how the key is stored; what is not an int is a string.
    if (const int* number = std::get_if<int>(&s.value)) {
      document.SetInt(s.key, *number);
    } else {
      document.SetString(s.key, std::get<std::string>(s.value));
    }
  }
  write_document(folder, "vorlix.cfg", document);
}

void write_board_save(const app_test::DataFolder& folder, int kind, int mode, const std::vector<SavedCube>& cubes,
                      int final_count, const std::string& table) {
  OConfig save;
  // Everything but the final count, the mode and the kind is fixed, so saves differ only in what
  // the caller passes.
  const std::pair<const char*, int> counters[] = {{"Count", 12},
                                                  {"FinalCount", final_count},
                                                  {"GameMode", 0},
                                                  {"MainMode", mode},
                                                  {"NewCubes", 4},
                                                  {"Rules", kind},
                                                  {"Score", 0},
                                                  {"currentColorDown", 1},
                                                  {"currentColorLeft", 1},
                                                  {"currentColorRigth", 1},
                                                  {"currentColorUp", 1},
                                                  {"m_ScoreCoeff", 10},
                                                  {"maxcount", 12},
                                                  {"maxcountforlevel", 12},
                                                  {"nextColorDown", 1},
                                                  {"nextColorLeft", 1},
                                                  {"nextColorRigth", 1},
                                                  {"nextColorUp", 1},
                                                  {"pause", 0}};
  for (const auto& [key, value] : counters) save.SetInt(std::string("Game.GameField.") + key, value);
  save.SetDouble("Game.GameField.VV", 24);
  // The board is 13 x 13, so cells run from 0 to 168; row 6, column 6 is cell 84. Every cell gets
  // its key, with 0 where there is no cube. If two cubes name one cell the first wins, and a cube
  // outside the range is silently dropped.
  for (int cell = 0; cell < 169; ++cell) {
    const auto cube = std::find_if(cubes.begin(), cubes.end(), [cell](const SavedCube& c) { return c.cell == cell; });
    save.SetInt("Game.GameField.Cube_" + std::to_string(cell), cube == cubes.end() ? 0 : cube->colour);
  }
  save.SetString("Game.CurrentGameReplay", "");
  save.SetString("Game.OldGame", "");
  save.SetInt("Game.Options.Autosave", 1);
  save.SetInt("Game.Options.Level", 0);
  save.SetInt("Game.Options.NewGameNeeded", 0);
  save.SetInt("Game.Options.Score", 0);
  save.SetString("Game.Scores.Table", table);
  write_document(folder, save_file(kind, mode), save);
}

// Reads the save, copies its current log to the old game's key and writes it back; the current log
// stays too. An unreadable save also gives false, and on false the file is unchanged.
bool keep_log_as_finished_game(const app_test::DataFolder& folder) {
  OConfig save;
  if (!read_document(folder, save_file(0, 0), save)) return false;
  const std::string log = save.GetString("Game.CurrentGameReplay", "");
  if (log.empty()) return false;
  save.SetString("Game.OldGame", log);
  write_document(folder, save_file(0, 0), save);
  return true;
}

void write_document(const app_test::DataFolder& folder, const std::string& relative, OConfig& document) {
  const fs::path path = folder.file(relative);
  // For a name without a folder, such as "vorlix.cfg", the parent is the data folder itself, which
  // already exists and is accepted.
  fs::create_directories(path.parent_path());
  // A failed ASSERT leaves only this function: the test is marked as failed, but the caller goes
  // on.
  ASSERT_TRUE(WriteKeyedFile(path.string(), document.ToText(), vorlix_keys::kSettings)) << path;
}

bool read_document(const app_test::DataFolder& folder, const std::string& relative, OConfig& document) {
  std::string text;
  if (!ReadKeyedFile(folder.file(relative), text, vorlix_keys::kSettings)) return false;
  // Parse's result is negated: a true value from it counts here as failure.
  return !document.Parse(text);
}

std::string save_file(int kind, int mode) {
  return "save/Vorlix_" + std::to_string(kind) + "_" + std::to_string(mode) + ".sav";
}

app_test::RunResult run(const app_test::DataFolder& folder, const std::string& script,
                        const std::vector<std::string>& more_arguments, bool real_font) {
  std::vector<std::string> arguments = {"--out", kShotFolder};
  if (!real_font) arguments.push_back("--synthetic-font");
  // The caller's arguments come after the fixed ones, and run_headless puts its own script
  // arguments in front of them all.
  arguments.insert(arguments.end(), more_arguments.begin(), more_arguments.end());
  return app_test::run_headless(folder.path(), script, arguments);
}

void expect_shot(const app_test::DataFolder& folder, const std::string& name) {
  golden::Picture picture;
  // A missing shot is reported by its name, instead of comparing a picture that was never loaded.
  if (!golden::read_png(shot_path(folder, name), picture)) {
    ADD_FAILURE() << "the run took no shot " << name;
    return;
  }
  golden::expect_matches(name, picture);
}

bool read_shot(const app_test::DataFolder& folder, const std::string& name, golden::Picture& picture) {
  return golden::read_png(shot_path(folder, name), picture);
}

void keep_for_review(const app_test::DataFolder& folder, const std::string& name) {
  std::error_code error;
  // With the error code a missing shot becomes a failed expectation and not an exception; a copy
  // from an earlier run is overwritten.
  fs::copy_file(shot_path(folder, name), golden::output_path(name + ".real.png"), fs::copy_options::overwrite_existing,
                error);
  EXPECT_FALSE(error) << "the run took no shot " << name << ": " << error.message();
}

}  // namespace dialog_e2e
