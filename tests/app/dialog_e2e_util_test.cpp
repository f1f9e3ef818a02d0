// The end-to-end helper of the dialogs' tests: the files it writes are the
// files the program reads, and a run leaves its shot where the comparison
// looks for it.

#include "tests/app/dialog_e2e_util.h"

#include <gtest/gtest.h>

#include "tests/support/golden.h"

namespace {

using app_test::DataFolder;

TEST(DialogE2eUtil, DocumentsGoOutAndComeBackThroughTheKeyedFile) {
  DataFolder folder;
  dialog_e2e::write_settings(folder, {{"GlobalAutosave", 0}, {"PlayerName", std::string("Ann\tB")}});
  OConfig settings;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "vorlix.cfg", settings));
  EXPECT_EQ(settings.GetInt("GlobalAutosave", 1), 0);
  EXPECT_EQ(settings.GetString("PlayerName", ""), "Ann\tB");

  OConfig save;
  save.SetString("Game.Scores.Table", "1-1-126\tAnn\t200\t9999950\n");
  dialog_e2e::write_document(folder, dialog_e2e::save_file(0, 2), save);
  OConfig back;
  ASSERT_TRUE(dialog_e2e::read_document(folder, "save/Vorlix_0_2.sav", back));
  EXPECT_EQ(back.GetString("Game.Scores.Table", ""), "1-1-126\tAnn\t200\t9999950\n");
  EXPECT_FALSE(dialog_e2e::read_document(folder, "save/Vorlix_0_3.sav", back));
}

TEST(DialogE2eUtil, ARunLeavesAWholeWindowShotWithTheSyntheticFont) {
  DataFolder folder;
  const app_test::RunResult r = dialog_e2e::run(folder, dialog_e2e::skip_intro() + dialog_e2e::settled_shot("main"));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  golden::Picture picture;
  ASSERT_TRUE(golden::read_png(folder.file("shots/main.png"), picture));
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 600);
}

}  // namespace
