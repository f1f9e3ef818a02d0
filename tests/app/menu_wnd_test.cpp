// The menu on the real program: its entries, the screens they ask for, the
// entries that act on the game, and the way every screen opened from the
// menu ends the menu too, the main screen hearing of that screen first and
// of the menu after.

#include "app/menu_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_string.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"
#include "tests/app/open_dialog_test_util.h"

namespace {

using open_dialog_test::ClosesSeen;
using open_dialog_test::OpenDialogTest;

// Each test drives the real program the same way: open_menu() asks for the menu and ticks until it
// is current, press() clicks an entry and ticks until its action has run, and back_to_main() ticks
// until the main screen plays again. Loops rely on that last step, since each round has to begin
// from a playing main screen.
class MenuTest : public OpenDialogTest {
 protected:
  AMenuWnd& menu() { return *static_cast<AMenuWnd*>(MenuWnd); }

  void open_menu() { open(&ShowMenuWnd, MenuWnd); }

  // Null when the menu has no such text; press() asserts on that, so a misspelt or absent entry
  // fails the test instead of crashing it.
  AClipString* entry(const std::string& text) { return string_of(menu(), text); }
};

TEST_F(MenuTest, EntriesStandInTheirPlacesAndAllButNewGameAreTall) {
  open_menu();
  struct Seen {
    std::string text;
    int x, y, height;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  for (const AClipString* s : menu().m_Strings) {
    EXPECT_TRUE(s->m_Clickable) << s->m_Text;
    EXPECT_EQ(s->m_Z, -10) << s->m_Text;
    // The height of "New Game" is recorded as 0 to match the expected list, so its real height is
    // left open while the others must be 50. Comparing whole vectors also fixes the order of the
    // entries and catches an extra one.
    seen.push_back({s->m_Text, s->m_X, s->m_Y, s->m_Text == "New Game" ? 0 : s->m_Height});
  }
  const std::vector<Seen> expected = {{"New Game", 90, 160, 0},  {"Demo", 70, 240, 50},     {"Help", 450, 340, 50},
                                      {"Top 10", 450, 180, 50},  {"Pick Game", 70, 80, 50}, {"Options", 470, 260, 50},
                                      {"Continue", 80, 520, 50}, {"Exit", 610, 545, 50}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(menu().m_OkString, menu().m_ContinueString);
  EXPECT_EQ(menu().m_ReplayString, nullptr);
  EXPECT_EQ(menu().m_CancelString, nullptr);
}

TEST_F(MenuTest, ReplayIsOfferedFirstWhileTheGameKeepsAFinishedGame) {
  // Set before the menu opens, because the entry is looked for as soon as it is current.
  game()->m_OldGameAvailable = 1;
  open_menu();
  ASSERT_NE(menu().m_ReplayString, nullptr);
  EXPECT_EQ(menu().m_Strings.front(), menu().m_ReplayString);
  EXPECT_EQ((std::vector<int>{menu().m_ReplayString->m_X, menu().m_ReplayString->m_Y}), (std::vector<int>{90, 320}));
  // The eight usual entries plus "Replay".
  EXPECT_EQ(menu().m_Strings.size(), 9u);
}

// Each entry that asks for a screen opens it over the menu; closing that
// screen ends the menu as well, and the main screen plays again.
TEST_F(MenuTest, EachScreenEntryOpensItsScreenAndClosingItReturnsToTheMainScreen) {
  // With autosave on, "Exit" would quit at once and "New Game" would start without asking, so
  // neither question would open.
  main().m_GlobalAutosave = 0;
  struct Case {
    const char* entry;
    AFramedWnd** screen;
    int score;
  };
  const Case cases[] = {{"Help", &HelpViewWnd, 0},
                        {"Top 10", &Top10Wnd, 0},
                        {"Pick Game", &PickGameWnd, 0},
                        {"Exit", &ExitWnd, 0},
                        {"New Game", &RestartWnd, 450}};
  for (const Case& c : cases) {
    // Set in every round: "New Game" asks only when there is a score to lose, hence its 450.
    game()->m_Score = c.score;
    open_menu();
    press(entry(c.entry));
    ASSERT_GT(ticks_until([&c] { return CurrentScreen == *c.screen; }, 20), 0) << c.entry;
    EXPECT_EQ((*c.screen)->m_Parent, MenuWnd) << c.entry;
    (*c.screen)->Close(DialogResult::Cancel);
    back_to_main();
    EXPECT_NE(menu().m_State, FramedState::Open) << c.entry;
  }
  open_menu();
  press(entry("Options"));
  ASSERT_GT(ticks_until([] { return CurrentScreen == GameOptionsWnd; }, 20), 0);
  static_cast<AFramedWnd*>(GameOptionsWnd)->Close(DialogResult::Cancel);
  back_to_main();
}

TEST_F(MenuTest, TheMainScreenHearsOfTheChildFirstThenOfTheMenuWithTheSameResult) {
  main().m_GlobalAutosave = 0;
  // Two different results show that the menu passes on the child's own result and not a fixed one.
  for (const int result : {DialogResult::Ok, DialogResult::Cancel}) {
    open_menu();
    press(entry("Exit"));
    ASSERT_GT(ticks_until([] { return CurrentScreen == ExitWnd; }, 20), 0);
    // Copied out of the inner block because the recorder dies with it; the block has to end before
    // back_to_main(), so that the real game is in place again.
    std::vector<ClosesSeen::Close> closes;
    {
      WatchCloses watch;
      ExitWnd->Close(result);
      ticks_until([&watch] { return watch.closes().size() == 2; }, 20);
      closes = watch.closes();
    }
    // For Cancel this reads ExitWnd with Cancel, then MenuWnd with Cancel; the order counts in the
    // comparison.
    const std::vector<ClosesSeen::Close> expected = {{ExitWnd, result}, {MenuWnd, result}};
    EXPECT_EQ(closes, expected) << result;
    EXPECT_EQ(menu().m_ClosedChild, nullptr);
    back_to_main();
  }
}

TEST_F(MenuTest, ContinueAndEnterCloseWithOkEscapeWithCancelAndPassOnlyTheMenu) {
  struct Case {
    const char* how;
    int result;
  };
  for (const Case c :
       {Case{"Continue", DialogResult::Ok}, Case{"Enter", DialogResult::Ok}, Case{"Escape", DialogResult::Cancel}}) {
    open_menu();
    std::vector<ClosesSeen::Close> closes;
    {
      WatchCloses watch;
      // "Continue" and "Enter" share the result Ok, so the name tells a click from a key, and the
      // result then picks which key.
      if (std::string(c.how) == "Continue") {
        press(entry("Continue"));
      } else {
        window->OnKeyDown(c.result == DialogResult::Ok ? plat::vk::Return : plat::vk::Escape, 0);
      }
      ticks_until([&watch] { return !watch.closes().empty(); }, 20);
      closes = watch.closes();
    }
    const std::vector<ClosesSeen::Close> expected = {{MenuWnd, c.result}};
    EXPECT_EQ(closes, expected) << c.how;
    back_to_main();
  }
}

TEST_F(MenuTest, ExitQuitsWithoutAQuestionWhileAutosaveIsOn) {
  main().m_GlobalAutosave = 1;
  open_menu();
  press(entry("Exit"));
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_EQ(menu().m_State, FramedState::Closing);
  EXPECT_EQ(menu().m_Result, DialogResult::Ok);
  // The request is a global, so it is put back rather than left standing after the test.
  QuitRequested = 0;
}

// A new game is asked for at once unless it would throw away a score while
// autosave is off.
TEST_F(MenuTest, NewGameAsksOnlyForAScoreThatAutosaveWouldLose) {
  struct Case {
    int score;
    uint8_t autosave;
    bool asks;
  };
  // Of the four combinations only a score of 450 with autosave off asks; a zero score or autosave
  // alone is enough to skip the question.
  for (const Case c : {Case{450, 0, true}, Case{0, 0, false}, Case{450, 1, false}, Case{0, 1, false}}) {
    main().m_GlobalAutosave = c.autosave;
    game()->m_Score = c.score;
    // Cleared so that a request from an earlier round cannot pass for this one's.
    NewGameRequested = 0;
    open_menu();
    press(entry("New Game"));
    if (c.asks) {
      // Checked before any further tick, while the request is still waiting to be served. The
      // braces turn the uint8_t into an int, which would otherwise print as a character.
      EXPECT_EQ(PendingScreen, ScreenRequest::Restart) << c.score << " " << int{c.autosave};
      EXPECT_EQ(NewGameRequested, 0);
      ASSERT_GT(ticks_until([] { return CurrentScreen == RestartWnd; }, 20), 0);
      RestartWnd->Close(DialogResult::Cancel);
    } else {
      EXPECT_EQ(NewGameRequested, 1) << c.score << " " << int{c.autosave};
      EXPECT_EQ(menu().m_State, FramedState::Closing);
      EXPECT_EQ(PendingScreen, ScreenRequest::None);
    }
    back_to_main();
  }
}

TEST_F(MenuTest, WithoutAGameNewGameOpensPickGame) {
  open_menu();
  AGameWnd* game_before = main().m_Game;
  main().m_Game = nullptr;
  press(entry("New Game"));
  // The game is missing only while the entry is pressed; it has to be back before the ticks that
  // open the next screen and return to the main one.
  main().m_Game = game_before;
  EXPECT_EQ(PendingScreen, ScreenRequest::PickGame);
  ASSERT_GT(ticks_until([] { return CurrentScreen == PickGameWnd; }, 20), 0);
  static_cast<AFramedWnd*>(PickGameWnd)->OnCancel();
  back_to_main();
}

TEST_F(MenuTest, DemoAndReplayStartOnTheGameAndCloseTheMenu) {
  open_menu();
  press(entry("Demo"));
  EXPECT_EQ(game()->m_Demo, 1);
  EXPECT_EQ(menu().m_State, FramedState::Closing);
  back_to_main();
  // Ends the demo first, so that "Replay" is tried on a game that is not showing one.
  game()->EndDemo(true);
  game()->m_OldGameAvailable = 1;
  open_menu();
  press(menu().m_ReplayString);
  EXPECT_EQ(game()->m_Replaying, 1);
  EXPECT_EQ(menu().m_Result, DialogResult::Ok);
  back_to_main();
}

// A screen reached from the menu that asks for a new game ends the demo the
// menu's "Demo" started, with the interrupted game brought back.
TEST_F(MenuTest, ANewGameAskedForOverTheMenuEndsARunningDemo) {
  open_menu();
  press(entry("Demo"));
  back_to_main();
  // The demo has to outlast the return to the main screen, or finding it ended below would prove
  // nothing.
  ASSERT_EQ(game()->m_Demo, 1);
  open_menu();
  press(entry("Pick Game"));
  ASSERT_GT(ticks_until([] { return CurrentScreen == PickGameWnd; }, 20), 0);
  // Set by hand in place of choosing a game on the screen, so even a Cancel close carries the
  // request. The demo must be over by the time the menu is current again.
  NewGameRequested = 1;
  static_cast<AFramedWnd*>(PickGameWnd)->Close(DialogResult::Cancel);
  ASSERT_GT(ticks_until([] { return CurrentScreen == MenuWnd; }, 20), 0);
  EXPECT_EQ(game()->m_Demo, 0);
  back_to_main();
}

}  // namespace
