// The shared dialog buttons and the music folder scan.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "app/dialog_buttons.h"
#include "app/game_globals.h"
#include "engine/audio/players.h"
#include "engine/screen/clip_button.h"
#include "plat/files.h"
#include "platform/headless/headless.h"
#include "tests/app/app_test_util.h"

namespace {

namespace fs = std::filesystem;

// Returns a copy made under the lock, so a test can compare it at leisure while the player's
// worker goes on.
std::map<int, std::string> tracks() {
  std::lock_guard lock(MusicPlayer.m_Shared->MusicLock);
  return MusicPlayer.m_Shared->TrackTable;
}

// The worker takes requests in order; an empty scan adds nothing to wait
// for, so wait for the table to empty.
std::map<int, std::string> settled_tracks() {
  // Waits for about a second at the least, 200 turns of 5 ms. If tracks are still there they are
  // returned, and the caller's expectation fails.
  for (int i = 0; i < 200 && !tracks().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return tracks();
}

// Even notes.txt gets the MIDI tag, so only its name can keep it out of the track list.
void touch(const fs::path& path) { std::ofstream(path) << "MThd"; }

class MusicFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::reset();
    MusicOn = 1;
  }
  // MusicOn and MusicPlayer are globals that outlive a test, so what a test switched off, started
  // or added is undone here.
  void TearDown() override {
    MusicOn = 1;
    MusicPlayer.Stop();
    MusicPlayer.RemoveTrack(MusicTrackId::All);
  }
};

TEST_F(MusicFolderTest, TracksAreNumberedInTheOrderOfTheirFoldedNames) {
  app_test::DataFolder folder;
  folder.empty_folder("music");
  // Plain byte order would put A and D before b and c; the numbers expected below need the case
  // ignored. notes.txt and e.midi must be left out.
  for (const char* name : {"b.MID", "A.mid", "c.mid", "notes.txt", "D.Mid", "e.midi"}) touch(folder.file("music/") + name);
  app_test::InFolder here(folder.path());
  ScanMusicFolder();
  const std::string base = plat::current_directory() + "/music/";
  EXPECT_EQ(tracks(), (std::map<int, std::string>{
                          {0, base + "A.mid"}, {1, base + "b.MID"}, {2, base + "c.mid"}, {3, base + "D.Mid"}}));
  EXPECT_TRUE(MusicPlayer.m_Playing);
}

TEST_F(MusicFolderTest, WithMusicOffTheTracksComeButNothingPlays) {
  app_test::DataFolder folder;
  app_test::InFolder here(folder.path());
  MusicOn = 0;
  ScanMusicFolder();
  EXPECT_EQ(tracks().size(), 4u);
  EXPECT_FALSE(MusicPlayer.m_Playing);
}

TEST_F(MusicFolderTest, NoFolderOrAnEmptyOneGivesNoTrack) {
  app_test::DataFolder folder({"music"});
  app_test::InFolder here(folder.path());
  // Gives the scan a track to clear; with a table empty from the start the check would prove
  // nothing.
  MusicPlayer.AddTrack(7, std::string(VORLIX_DATA_DIR) + "/music/track1.mid");
  ScanMusicFolder();
  EXPECT_TRUE(settled_tracks().empty());
  // A relative path, so it lands in the temporary folder that `here` has entered.
  fs::create_directory("music");
  ScanMusicFolder();
  EXPECT_TRUE(settled_tracks().empty());
}

// The folder's name is as long as the working directory's.
TEST_F(MusicFolderTest, AWorkingDirectoryOfAnyLengthNamesTheFolder) {
  app_test::DataFolder folder({"music"});
  // Each turn below adds a slash and 100 letters. Many short names are needed because a single
  // path component may not be longer than 255 bytes on common file systems.
  fs::path deep = folder.path();
  while (deep.string().size() < 1200) deep /= std::string(100, 'd');
  fs::create_directories(deep / "music");
  touch(deep / "music" / "one.mid");
  touch(deep / "music" / "two.mid");
  app_test::InFolder here(deep.string());
  ScanMusicFolder();
  const std::map<int, std::string> found = tracks();
  // Must stop the test on failure, since at() below would throw for an absent number.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found.at(0), deep.string() + "/music/one.mid");
  EXPECT_EQ(found.at(1), deep.string() + "/music/two.mid");
  EXPECT_GT(found.at(0).size(), 1200u);
}

TEST(DialogButtons, EightButtonsComeFromTheDataSetAndGoTogether) {
  app_test::DataFolder folder;
  app_test::InFolder here(folder.path());
  LoadDialogButtons();
  ASSERT_EQ(DialogButtons.size(), 8u);
  for (const OClipButton* button : DialogButtons) EXPECT_TRUE(button->HasAnimations() || button->HasFrames());
  // Must also empty the list, not just delete the buttons, so that no dangling pointers remain in
  // it.
  FreeDialogButtons();
  EXPECT_TRUE(DialogButtons.empty());
}

}  // namespace
