// Requests and switching on the real program: who makes way, when the
// requested screen opens, and requests for screens that do not exist. The
// restart and menu slots hold test dialogs; animation is off, so the main
// screen covers itself in two ticks.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "tests/app/program_test_util.h"

namespace {

using program_test::make_test_dialog;
using program_test::ProgramTest;
using program_test::TestDialog;
using shell_test::BottomScreen;

class ScreenRequestTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    DialogTable[0].make = &make_test_dialog<>;  // restart
    DialogTable[1].make = &make_test_dialog<>;  // menu
    DialogTable[2].make = nullptr;              // game over: a code without a screen
    // The game makes no options dialog: a screen that does not exist.
    OptionsDialogFactory = nullptr;
    start();
    AnimationOn = 0;
    restart = static_cast<TestDialog*>(RestartWnd);
    menu = static_cast<TestDialog*>(MenuWnd);
  }

  void open_menu() {
    ShowMenuWnd();
    ASSERT_GT(ticks_until([] { return CurrentScreen == MenuWnd; }, 5), 0);
  }

  TestDialog* restart = nullptr;
  TestDialog* menu = nullptr;
};

TEST_F(ScreenRequestTest, TwoRequestsInOneTickOpenOnlyTheSecond) {
  ShowRestartWnd();
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  EXPECT_EQ(main().m_State, MainScreenState::Covering);
  tick();
  EXPECT_EQ(CurrentScreen, &main()) << "covered in the first step, found full in the second";
  tick();
  EXPECT_EQ(CurrentScreen, menu);
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(main().m_State, MainScreenState::Covered);
  EXPECT_EQ(restart->builds, 0);
}

TEST_F(ScreenRequestTest, ARequestOverADialogOpensWhenItsTextsAreGoneAndItComesBackRebuilt) {
  open_menu();
  ShowRestartWnd();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  tick();  // the texts are gone: Left, and the restart dialog opens
  EXPECT_EQ(CurrentScreen, restart);
  EXPECT_EQ(restart->m_Parent, menu);
  restart->Close(DialogResult::Ok);
  tick(2);
  EXPECT_EQ(CurrentScreen, menu);
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(menu->m_Strings.size(), 3u);
  // Closing the menu brings the main screen back, uncovered in one tick.
  menu->Close(DialogResult::Cancel);
  tick(2);
  EXPECT_EQ(CurrentScreen, &main());
  EXPECT_EQ(main().m_State, MainScreenState::Uncovering);
  tick();
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  EXPECT_EQ(tiles_on_screen(), 0u);
}

TEST_F(ScreenRequestTest, AnOpenDialogIsToldToMakeWayByTheTick) {
  open_menu();
  PendingScreen = ScreenRequest::Restart;
  tick();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  EXPECT_EQ(CurrentScreen, menu);
  tick();
  EXPECT_EQ(CurrentScreen, restart);
}

// A request while the main screen is neither idle nor covered, and nobody
// makes it cover, waits.
TEST_F(ScreenRequestTest, ARequestNobodyMakesWayForWaits) {
  PendingScreen = ScreenRequest::Menu;
  tick(5);
  EXPECT_EQ(CurrentScreen, &main());
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
}

TEST_F(ScreenRequestTest, DialogsAreCentredOnTheClientArea) {
  menu->SetBounds(0, 0, 780, 600);
  ShowMenuWnd();
  EXPECT_EQ((std::vector<int>{menu->m_X, menu->m_Y}), (std::vector<int>{10, 0}));
  window->MoveTo(0, 0, 1000, 700);
  restart->SetBounds(0, 0, 500, 300);
  ShowRestartWnd();
  EXPECT_EQ((std::vector<int>{restart->m_X, restart->m_Y}), (std::vector<int>{250, 200}));
}

// The options dialog belongs to the game, which has made none: the request
// is not made at all, so nothing covers itself for a screen that never
// comes.
TEST_F(ScreenRequestTest, ARequestForAScreenThatDoesNotExistChangesNothing) {
  ShowOptionsWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  tick(3);
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  EXPECT_EQ(tiles_on_screen(), 0u);
  open_menu();
  ShowOptionsWnd();
  EXPECT_EQ(menu->m_State, FramedState::Open);
  tick();
  EXPECT_EQ(CurrentScreen, menu);
}

// A code that names no screen is dropped once the way is clear, and the
// screen that made way comes back: the main screen uncovers without a
// screen having closed over it, and leaves no tile behind.
TEST_F(ScreenRequestTest, ACodeWithoutAScreenIsDroppedAndTheScreenComesBack) {
  for (const uint8_t code : {uint8_t{4}, uint8_t{9}, ScreenRequest::Options, uint8_t{200}}) {
    main().BeginCover();
    PendingScreen = code;
    tick(2);
    EXPECT_EQ(PendingScreen, ScreenRequest::None) << int{code};
    EXPECT_EQ(main().m_State, MainScreenState::Uncovering) << int{code};
    tick();
    EXPECT_EQ(main().m_State, MainScreenState::Playing) << int{code};
    EXPECT_EQ(CurrentScreen, &main());
    EXPECT_EQ(tiles_on_screen(), 0u);
  }
  open_menu();
  PendingScreen = 4;
  tick();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  tick();
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(CurrentScreen, menu);
}

// The main screen covers, a dialog leaves, any other screen does nothing.
TEST_F(ScreenRequestTest, EachKindOfScreenMakesWayInItsOwnWay) {
  BottomScreen other(window.get(), 0, 0, 800, 600);
  other.Activate(&CurrentScreen);
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  tick();
  EXPECT_EQ(CurrentScreen, &other);
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  other.Close(0);
  ASSERT_EQ(CurrentScreen, &main());
  tick();
  EXPECT_EQ(CurrentScreen, &main()) << "the old request waits";
  ShowMenuWnd();
  EXPECT_EQ(main().m_State, MainScreenState::Covering);
}

// Asked for while it is current, a dialog leaves and opens over itself with
// one picture.
TEST_F(ScreenRequestTest, ADialogAskedForWhileCurrentOpensAgainWithOnePicture) {
  open_menu();
  ShowMenuWnd();
  tick();
  EXPECT_EQ(CurrentScreen, menu);
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(menu->m_Parent, &main());
  size_t pictures = 0;
  for (const OClip* clip : menu->m_Clips) pictures += clip->m_Z == AFramedWnd::kSnapshotDepth ? 1 : 0;
  EXPECT_EQ(pictures, 1u);
}

TEST_F(ScreenRequestTest, CodesNameTheirScreens) {
  EXPECT_EQ(ScreenForRequest(ScreenRequest::Menu), menu);
  EXPECT_EQ(ScreenForRequest(ScreenRequest::Restart), restart);
  EXPECT_EQ(ScreenForRequest(ScreenRequest::GameOver), nullptr);
  EXPECT_EQ(ScreenForRequest(ScreenRequest::None), nullptr);
  EXPECT_EQ(ScreenForRequest(4), nullptr);
}

// While the intro is current nothing makes way and nothing opens; the main
// screen is not even playing yet.
class RequestsDuringTheIntro : public ProgramTest {};

TEST_F(RequestsDuringTheIntro, NothingOpensOverTheIntro) {
  DialogTable[1].make = &make_test_dialog<>;
  create();
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  EXPECT_EQ(MainScreen->m_State, MainScreenState::Idle);
  tick(3);
  EXPECT_EQ(CurrentScreen, IntroWnd);
  EXPECT_EQ(static_cast<TestDialog*>(MenuWnd)->builds, 0);
}

}  // namespace
