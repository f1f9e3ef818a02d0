// The game's fatal errors: a required sprite missing when a game object is
// made, and the options dialog closing with OK when there is none. Each is
// named in the error box and ends the program with 255.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "controller_test_util.h"
#include "platform/headless/headless.h"

namespace controller_test {
namespace {

// The boxes shown, on stderr, where the death test reads them.
void print_message_boxes() {
  for (const auto& box : plat::headless::records().message_boxes)
    std::fprintf(stderr, "[box caption='%s'] %s\n", box.caption.c_str(), box.text.c_str());
}

class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

  host_test::HostFixture f;
};

TEST_F(ExitTest, AMissingSparkleClipEndsTheProgram) {
  std::filesystem::remove("clp/gst.clp");
  EXPECT_EXIT(
      {
        std::atexit(print_message_boxes);
        f.StartGame(GameRules::Unicolor, PlayMode::Strategy);
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] File expl.clp not found! Please reinstall");
}

TEST_F(ExitTest, AMissingBorderClipEndsTheProgram) {
  std::filesystem::remove("clp/gbv3_0.clp");
  EXPECT_EXIT(
      {
        std::atexit(print_message_boxes);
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
        std::atexit(print_message_boxes);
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
        std::atexit(print_message_boxes);
        f.Game()->OnChildClosed(nullptr, 0);
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] Internal error!!!");
}

}  // namespace
}  // namespace controller_test
