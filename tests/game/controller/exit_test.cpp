// The game's fatal errors: a required sprite missing when a game object is
// made, and the options dialog closing with OK when there is none. Each is
// named in the error box and ends the program with 255.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "controller_test_util.h"
#include "platform/headless/headless.h"

namespace controller_test {
namespace {

std::string work_dir;

// The boxes shown, on stderr, where the death test reads them; and the
// child's folder, which its fixture does not live to remove. The cube
// prototypes are freed here: the list that holds them is destroyed with the
// program's statics, and the leak checker would report them.
void at_exit() {
  for (const auto& box : plat::headless::records().message_boxes)
    std::fprintf(stderr, "[box caption='%s'] %s\n", box.caption.c_str(), box.text.c_str());
  FreeCubeSprites();
  std::error_code ec;
  std::filesystem::remove_all(work_dir, ec);
}

void prepare_exit(const host_test::HostFixture& f) {
  work_dir = f.WorkDir();
  std::atexit(at_exit);
}

// The child runs the test again from its start, in a folder of its own:
// a forked copy of this process could inherit a lock the music player's
// worker held at the fork.
class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  host_test::HostFixture f;
};

TEST_F(ExitTest, AMissingSparkleClipEndsTheProgram) {
  std::filesystem::remove("clp/gst.clp");
  EXPECT_EXIT(
      {
        prepare_exit(f);
        f.StartGame(GameRules::Unicolor, PlayMode::Strategy);
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] File expl.clp not found! Please reinstall");
}

TEST_F(ExitTest, AMissingBorderClipEndsTheProgram) {
  std::filesystem::remove("clp/gbv3_0.clp");
  EXPECT_EXIT(
      {
        prepare_exit(f);
        f.StartGame(GameRules::Unicolor, PlayMode::Strategy);
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] Error: file clp/gbv3_0.clp not found!");
}

TEST_F(ExitTest, AMissingBorderClipOfAChosenSkinEndsTheProgram) {
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  f.Tick();
  std::filesystem::remove("clp/gbh1_2.clp");
  f.Options()->ShowGame();
  f.Options()->m_Frames[1] = 2;
  EXPECT_EXIT(
      {
        prepare_exit(f);
        f.CloseOptions(0);
      },
      ::testing::ExitedWithCode(255), "Error: file clp/gbh1_2.clp not found!");
}

// A host without an options dialog closes none with OK; a close that names
// none is a fault of the program.
TEST_F(ExitTest, TheOptionsClosingWithOkWithoutADialogEndsTheProgram) {
  f.Host().m_OptionsFactory = nullptr;
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  EXPECT_EQ(GameOptionsWnd, nullptr);
  // Cancel, or another screen, is no fault.
  f.Game()->OnChildClosed(nullptr, 1);
  EXPECT_EXIT(
      {
        prepare_exit(f);
        f.Game()->OnChildClosed(nullptr, 0);
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] Internal error!!!");
}

}  // namespace
}  // namespace controller_test
