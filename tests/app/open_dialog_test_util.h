#pragma once

// The whole program in-process with its menu, pick-game, options and help
// dialogs, and test dialogs standing in for the restart, Top-10 and exit
// questions (OK or Enter closes them with 0, "NO" or Escape with 1).
// Animation is off, so texts stand still and take clicks at once, and the
// main screen covers itself in two ticks.

#include <gtest/gtest.h>

#include <vector>

#include "app/dialog_table.h"
#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_control.h"
#include "game/running/game_wnd.h"
#include "tests/app/program_test_util.h"

namespace open_dialog_test {

namespace hl = plat::headless;
using program_test::TestDialog;

// Slots of the window's dialog table.
constexpr size_t kRestartSlot = 0;
constexpr size_t kTop10Slot = 3;
constexpr size_t kExitSlot = 6;

// Every screen that closes over the main screen, as the main screen hands
// it on to its game: it stands in for the running game while a test looks.
class ClosesSeen : public AGameWnd {
 public:
  using AGameWnd::AGameWnd;
  void OnChildClosed(OEngine* child, int result) override { closes.push_back({child, result}); }
  struct Close {
    OEngine* child;
    int result;
    friend bool operator==(const Close&, const Close&) = default;
  };
  std::vector<Close> closes;
};

class OpenDialogTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    DialogTable[kRestartSlot].make = &program_test::make_test_dialog<>;
    DialogTable[kTop10Slot].make = &program_test::make_test_dialog<>;
    DialogTable[kExitSlot].make = &program_test::make_test_dialog<>;
    start();
    AnimationOn = 0;
  }

  static TestDialog* restart() { return static_cast<TestDialog*>(RestartWnd); }
  static TestDialog* exit_question() { return static_cast<TestDialog*>(ExitWnd); }
  static AGameWnd* game() { return main().m_Game; }

  // Asks for the screen and ticks until it is current.
  void open(void (*request)(), const OEngine* screen) {
    request();
    ASSERT_GT(ticks_until([screen] { return CurrentScreen == screen; }, 20), 0);
  }

  // Ticks until the main screen is current and plays again.
  void back_to_main() {
    ASSERT_GT(ticks_until([] { return CurrentScreen == MainScreen && main().m_State == MainScreenState::Playing; }, 40),
              0);
  }

  // A press and release in window coordinates, the pointer resting there.
  void click_at(int x, int y) { click(x, y); }

  void right_click_at(int x, int y) {
    hl::set_cursor(x, y);
    window->OnMouseMove(x, y);
    window->OnRButtonDown(x, y);
    window->OnRButtonUp(x, y);
  }

  // The middle of a string's first letter, on its screen.
  static void string_point(const AClipString& s, int& x, int& y) {
    x = s.m_Owner->m_X + s.m_X + 8;
    y = s.m_Owner->m_Y + s.m_Y + 8;
  }

  // Clicks a string and ticks until its press has faded and its action has
  // run.
  void press(const AClipString* s) {
    ASSERT_NE(s, nullptr);
    int x = 0, y = 0;
    string_point(*s, x, y);
    click_at(x, y);
    auto* dialog = dynamic_cast<AFramedWnd*>(CurrentScreen);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_PressedString, nullptr) << "the click missed " << s->m_Text;
    ASSERT_GT(ticks_until([dialog] { return dialog->m_PressedString == nullptr; }, 30), 0);
  }

  // Clicks the middle of a control's own picture (a widened box answers
  // over its label too).
  void click_control(const OClip& control) {
    const OEngine* screen = control.m_Screen;
    click_at(screen->m_X + static_cast<int>(control.m_X) + 10, screen->m_Y + static_cast<int>(control.m_Y) + 10);
  }

  // The string of the dialog with this text, or null.
  static AClipString* string_of(const AFramedWnd& dialog, const std::string& text) {
    for (AClipString* s : dialog.m_Strings) {
      if (s->m_Text == text) return s;
    }
    return nullptr;
  }

  // Puts a recorder in the running game's place until the object goes.
  class WatchCloses {
   public:
    WatchCloses() : recorder_(MainScreen), game_(MainScreen->m_Game) { MainScreen->m_Game = &recorder_; }
    ~WatchCloses() { MainScreen->m_Game = game_; }
    WatchCloses(const WatchCloses&) = delete;
    WatchCloses& operator=(const WatchCloses&) = delete;
    const std::vector<ClosesSeen::Close>& closes() const { return recorder_.closes; }

   private:
    ClosesSeen recorder_;
    AGameWnd* game_;
  };
};

}  // namespace open_dialog_test
