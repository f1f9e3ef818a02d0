#pragma once

// The dialogs end to end: vorlix-headless in a fresh folder on the data set,
// drawing its texts with the synthetic font (so the pictures do not depend
// on the installed FreeType), its shots compared pixel for pixel with
// tests/app/golden/<name>.png. Settings and saves are written for a run the
// way the program writes them (OConfig text in a keyed file), never kept as
// binaries.
//
// A test program that uses this is made with
//   vorlix_golden_test(<target> ${CMAKE_CURRENT_SOURCE_DIR}/golden)
// (its own main reads --update-goldens, which rewrites the golden pictures)
// and links app_dialog_e2e.

#include <string>
#include <variant>
#include <vector>

#include "engine/config/config.h"
#include "tests/app/app_test_util.h"

namespace golden {
struct Picture;
}

namespace dialog_e2e {

// Where the window's tick opens a 780 x 600 dialog on the 800 x 600 window.
constexpr int kDialogX = 10;
constexpr int kDialogY = 0;

// A point of a dialog as a client point of the window.
constexpr int at_x(int dialog_x) { return dialog_x + kDialogX; }
constexpr int at_y(int dialog_y) { return dialog_y + kDialogY; }

// Script lines that close the intro at once: the main screen plays from
// the first tick after it.
std::string skip_intro();

// Script lines that park the pointer off every text (and off the window),
// wait until every text is at rest and every fade and sparkle is over
// (2.5 s), and take the shot `name`.
std::string settled_shot(const std::string& name);

// "click X Y" on a point of a dialog.
std::string click_in_dialog(int dialog_x, int dialog_y);

struct Setting {
  std::string key;
  std::variant<int, std::string> value;
};

// "vorlix.cfg" holding exactly these keys (the others take their defaults).
void write_settings(const app_test::DataFolder& folder, const std::vector<Setting>& settings);

// A keyed file of the folder (settings key) holding the document's text,
// e.g. "save/Vorlix_0_0.sav"; the folders on the way are made.
void write_document(const app_test::DataFolder& folder, const std::string& relative, OConfig& document);

// The document a keyed file of the folder holds; false when it cannot be
// read.
bool read_document(const app_test::DataFolder& folder, const std::string& relative, OConfig& document);

// "save/Vorlix_<kind>_<mode>.sav".
std::string save_file(int kind, int mode);

// A cube of a board save: its cell (row * 13 + column) and colour.
struct SavedCube {
  int cell;
  int colour;
};

// The save of a kind and mode whose board holds `cubes`, every side
// offering colour 1, `final_count` misses left (negative: no count), no
// game log and `table` as its Top-10 text.
void write_board_save(const app_test::DataFolder& folder, int kind, int mode, const std::vector<SavedCube>& cubes,
                      int final_count, const std::string& table = "");

// Makes the game log of the Unicolor Strategy save its finished game, the
// one the menu's "Replay" plays; false when the save holds no log.
bool keep_log_as_finished_game(const app_test::DataFolder& folder);

// vorlix-headless in the folder, the script on its input, shots under
// <folder>/shots; with the synthetic font unless `real_font`.
app_test::RunResult run(const app_test::DataFolder& folder, const std::string& script,
                        const std::vector<std::string>& more_arguments = {}, bool real_font = false);

// The shot `name` of the last run in the folder against golden/<name>.png
// (or written there with --update-goldens). A shot that is missing fails.
void expect_shot(const app_test::DataFolder& folder, const std::string& name);

// The shot `name` of the last run in the folder; false when there is none.
bool read_shot(const app_test::DataFolder& folder, const std::string& name, golden::Picture& picture);

// Copies the shot `name` into the build tree as <name>.real.png, for a
// person to look at; nothing compares it.
void keep_for_review(const app_test::DataFolder& folder, const std::string& name);

}  // namespace dialog_e2e
