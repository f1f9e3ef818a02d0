// Requests and switching: who makes way, when the requested screen opens,
// and requests for screens that do not exist.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "tests/app/app_test_util.h"
#include "tests/app/shell_test_util.h"

namespace {

using namespace shell_test;

// The main screen at the bottom, playing, and two dialogs it may ask for.
class ScreenRequestTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CurrentScreen = nullptr;
    main = std::make_unique<AMainWnd>(&window, 0, 0, 800, 600);
    main->m_DrawMode = EngineDrawMode::Dirty;
    MainScreen = main.get();
    main->Activate(&CurrentScreen);
    restart = make_dialog();
    menu = make_dialog();
    RestartWnd = restart.get();
    MenuWnd = menu.get();
  }
  void TearDown() override {
    CurrentScreen = nullptr;
    MainScreen = nullptr;
    RestartWnd = nullptr;
    MenuWnd = nullptr;
    IntroWnd = nullptr;
    GameOptionsWnd = nullptr;
    ShellTest::TearDown();
  }

  void open_menu() {
    ShowMenuWnd();
    tick();
    ASSERT_EQ(CurrentScreen, menu.get());
  }

  std::unique_ptr<AMainWnd> main;
  std::unique_ptr<TestDialog> restart;
  std::unique_ptr<TestDialog> menu;
};

TEST_F(ScreenRequestTest, TwoRequestsInOneTickOpenOnlyTheSecond) {
  ShowRestartWnd();
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  EXPECT_EQ(main->m_State, MainScreenState::Covering);
  tick();
  EXPECT_EQ(CurrentScreen, menu.get());
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(main->m_State, MainScreenState::Covered);
  EXPECT_EQ(restart->builds, 0);
}

TEST_F(ScreenRequestTest, ARequestOverADialogOpensWhenItsTextsAreGoneAndItComesBackRebuilt) {
  open_menu();
  ShowRestartWnd();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  tick();  // the texts are gone: Left, and the restart dialog opens
  EXPECT_EQ(CurrentScreen, restart.get());
  EXPECT_EQ(restart->m_Parent, menu.get());
  restart->Close(DialogResult::Ok);
  tick();
  tick();
  EXPECT_EQ(CurrentScreen, menu.get());
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(menu->m_Strings.size(), 3u);
  // Closing the menu brings the main screen back.
  menu->Close(DialogResult::Cancel);
  tick();
  tick();
  EXPECT_EQ(CurrentScreen, main.get());
  EXPECT_EQ(main->m_State, MainScreenState::Uncovering);
  tick();
  EXPECT_EQ(main->m_State, MainScreenState::Playing);
}

TEST_F(ScreenRequestTest, AnOpenDialogIsToldToMakeWayByTheTick) {
  open_menu();
  PendingScreen = ScreenRequest::Restart;
  tick();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  EXPECT_EQ(CurrentScreen, menu.get());
  tick();
  EXPECT_EQ(CurrentScreen, restart.get());
}

// A request while the main screen is neither idle nor covered, and nobody
// makes it cover, waits.
TEST_F(ScreenRequestTest, ARequestNobodyMakesWayForWaits) {
  PendingScreen = ScreenRequest::Menu;
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(CurrentScreen, main.get());
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
}

TEST_F(ScreenRequestTest, NothingOpensOverTheIntro) {
  app_test::DataFolder data;
  app_test::InFolder here(data.path());
  auto intro = std::make_unique<AIntroWnd>(&window, 0, 0, 600, 600);
  IntroWnd = intro.get();
  intro->Activate(&CurrentScreen);
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  EXPECT_EQ(main->m_State, MainScreenState::Playing);
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(CurrentScreen, intro.get());
  EXPECT_EQ(menu->builds, 0);
}

TEST_F(ScreenRequestTest, DialogsAreCentredOnTheClientArea) {
  menu->SetBounds(0, 0, 780, 600);
  ShowMenuWnd();
  EXPECT_EQ((std::vector<int>{menu->m_X, menu->m_Y}), (std::vector<int>{10, 0}));
  window.MoveTo(0, 0, 1000, 700);
  auto small = make_dialog();
  small->SetBounds(0, 0, 500, 300);
  RestartWnd = small.get();
  ShowRestartWnd();
  EXPECT_EQ((std::vector<int>{small->m_X, small->m_Y}), (std::vector<int>{250, 200}));
  RestartWnd = restart.get();
}

// The options dialog belongs to the game, which has made none: the request
// is not made at all, so nothing covers itself for a screen that never
// comes.
TEST_F(ScreenRequestTest, ARequestForAScreenThatDoesNotExistChangesNothing) {
  ShowOptionsWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(main->m_State, MainScreenState::Playing);
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(main->m_State, MainScreenState::Playing);
  open_menu();
  ShowOptionsWnd();
  EXPECT_EQ(menu->m_State, FramedState::Open);
  tick();
  EXPECT_EQ(CurrentScreen, menu.get());
}

// A code that names no screen is dropped once the way is clear, and the
// screen that made way comes back.
TEST_F(ScreenRequestTest, ACodeWithoutAScreenIsDroppedAndTheScreenComesBack) {
  for (const uint8_t code : {uint8_t{4}, uint8_t{9}, ScreenRequest::Options, uint8_t{200}}) {
    main->BeginCover();
    PendingScreen = code;
    tick();
    EXPECT_EQ(PendingScreen, ScreenRequest::None) << int{code};
    EXPECT_EQ(main->m_State, MainScreenState::Uncovering) << int{code};
    tick();
    EXPECT_EQ(main->m_State, MainScreenState::Playing) << int{code};
    EXPECT_EQ(CurrentScreen, main.get());
  }
  open_menu();
  PendingScreen = 4;
  tick();
  EXPECT_EQ(menu->m_State, FramedState::Leaving);
  tick();
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(CurrentScreen, menu.get());
}

// The main screen covers, a dialog leaves, any other screen does nothing.
TEST_F(ScreenRequestTest, EachKindOfScreenMakesWayInItsOwnWay) {
  BottomScreen other(&window, 0, 0, 800, 600);
  other.Activate(&CurrentScreen);
  ShowMenuWnd();
  EXPECT_EQ(PendingScreen, ScreenRequest::Menu);
  tick();
  EXPECT_EQ(CurrentScreen, &other);
  EXPECT_EQ(main->m_State, MainScreenState::Playing);
  other.Close(0);
  ASSERT_EQ(CurrentScreen, main.get());
  tick();
  EXPECT_EQ(CurrentScreen, main.get()) << "the old request waits";
  ShowMenuWnd();
  EXPECT_EQ(main->m_State, MainScreenState::Covering);
}

// Asked for while it is current, a dialog leaves and opens over itself with
// one picture.
TEST_F(ScreenRequestTest, ADialogAskedForWhileCurrentOpensAgainWithOnePicture) {
  open_menu();
  ShowMenuWnd();
  tick();
  EXPECT_EQ(CurrentScreen, menu.get());
  EXPECT_EQ(menu->m_State, FramedState::Open);
  EXPECT_EQ(menu->builds, 2);
  EXPECT_EQ(menu->m_Parent, main.get());
  size_t pictures = 0;
  for (const OClip* clip : menu->m_Clips) pictures += clip->m_Z == AFramedWnd::kSnapshotDepth ? 1 : 0;
  EXPECT_EQ(pictures, 1u);
}

TEST_F(ScreenRequestTest, CodesNameTheirScreens) {
  HelpViewWnd = menu.get();
  EXPECT_EQ(ScreenForRequest(ScreenRequest::Help), menu.get());
  EXPECT_EQ(ScreenForRequest(ScreenRequest::Restart), restart.get());
  EXPECT_EQ(ScreenForRequest(ScreenRequest::GameOver), nullptr);
  EXPECT_EQ(ScreenForRequest(ScreenRequest::None), nullptr);
  EXPECT_EQ(ScreenForRequest(4), nullptr);
  HelpViewWnd = nullptr;
}

}  // namespace
