#pragma once

// In-process pieces for the tests of the questions, the game-over dialog and
// the Top-10 screen: a headless window working in a fresh folder on the data
// set (fonts, sparkles and the shared dialog buttons loaded from it), a
// main screen that holds a game object the test fills, the dialogs made as
// the window makes them, and a plain screen underneath that hears which
// dialog closed over it with which result. The main screen itself is never
// current: the dialogs only read and write it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialog_buttons.h"
#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "game/flags/game_flags.h"
#include "game/running/game_state.h"
#include "game/running/game_wnd.h"
#include "platform/headless/headless.h"
#include "tests/app/app_test_util.h"
#include "tests/app/shell_test_util.h"
#include "tests/support/test_window.h"

namespace dialogs_a_test {

namespace hl = plat::headless;

// A game object whose state and score the test sets; it counts its saves.
class FakeGame : public AGameWnd {
 public:
  using AGameWnd::AGameWnd;
  int GetGameState() override { return state; }
  void SaveGame() override {
    ++saves;
    AGameWnd::SaveGame();
  }
  int state = GameState::Over;
  int saves = 0;
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    hl::set_time_limit(600'000);
    hl::set_cursor(-500, -500);
    CurrentScreen = nullptr;
    PendingScreen = ScreenRequest::None;
    AnimationOn = 0;
    NewGameRequested = 0;
    QuitRequested = 0;
    window.SetTickInterval(30);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal));
    window.Show();
    load_clips();
    LoadDialogButtons();
    MainScreen = new AMainWnd(&window, 0, 0, 800, 600);
    game = new FakeGame(MainScreen);
    MainScreen->m_Game = game;
    bottom = std::make_unique<shell_test::BottomScreen>(&window, 0, 0, 800, 600);
    bottom->m_DrawMode = EngineDrawMode::Dirty;
    bottom->Activate(&CurrentScreen);
  }

  void TearDown() override {
    CurrentScreen = nullptr;
    PendingScreen = ScreenRequest::None;
    for (AFramedWnd** dialog : {&RestartWnd, &GameOverWnd, &Top10Wnd, &ClearTop10Wnd, &ExitWnd}) {
      delete *dialog;
      *dialog = nullptr;
    }
    delete MainScreen;
    MainScreen = nullptr;
    bottom.reset();
    for (OClip** clip : {&ButtonFontClip, &LabelFontClip, &TitleFontClip, &CaptionFontClip, &SparkleClip}) {
      delete *clip;
      *clip = nullptr;
    }
    FreeDialogButtons();
    AnimationOn = 1;
    NewGameRequested = 0;
    QuitRequested = 0;
  }

  static void load_clips() {
    const struct {
      OClip** clip;
      const char* path;
    } clips[] = {{&ButtonFontClip, "clp/alph.clp"},
                 {&LabelFontClip, "clp/alph2.clp"},
                 {&TitleFontClip, "clp/alph3.clp"},
                 {&CaptionFontClip, "clp/alph4.clp"},
                 {&SparkleClip, "clp/gst.clp"}};
    for (const auto& c : clips) {
      *c.clip = new OClip;
      ASSERT_TRUE((*c.clip)->Load(c.path)) << c.path;
    }
  }

 public:
  // As the window makes its dialogs: made, prepared, black, drawn dirty,
  // and reachable through their global pointer. A dialog made again
  // replaces the one before (which must not be open).
  template <class Dialog>
  Dialog* make(AFramedWnd*& global) {
    delete global;
    auto* dialog = new Dialog(&window, 10, 0, 780, 600);
    dialog->Prepare();
    dialog->m_BackgroundColour = 0;
    dialog->m_DrawMode = EngineDrawMode::Dirty;
    global = dialog;
    return dialog;
  }

 protected:
  // What the window's tick does with the screens.
  static void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (CurrentScreen) CurrentScreen->Tick(30);
      OpenPendingWhenClear();
    }
  }

  // Ticks until the plain screen is current again; false when it never is.
  bool tick_until_back(int most = 400) {
    for (int i = 0; i < most && CurrentScreen != bottom.get(); ++i) tick();
    return CurrentScreen == bottom.get();
  }

  // Ticks until `screen` is current; false when it never is.
  static bool tick_until_current(const OEngine* screen, int most = 400) {
    for (int i = 0; i < most && CurrentScreen != screen; ++i) tick();
    return CurrentScreen == screen;
  }

  static void key(int vk, int shift = 0) { CurrentScreen->OnKeyDown(vk, shift); }

  static void type(const std::string& text) {
    for (const char c : text) CurrentScreen->OnChar(static_cast<unsigned char>(c), 0);
  }

  // A press and release on a string's first letter, in window coordinates.
  static void click(const AClipString& s) {
    const int x = s.m_Owner->m_X + s.m_X + 5, y = s.m_Owner->m_Y + s.m_Y + 5;
    CurrentScreen->OnLButtonDown(x, y);
    CurrentScreen->OnLButtonUp(x, y);
  }

  // Who closed over the plain screen, with which result.
  std::vector<shell_test::BottomScreen::Closed> closed() const { return bottom->closed; }

  app_test::DataFolder folder;
  app_test::InFolder here{folder.path()};
  test_window::TestWindow window;
  FakeGame* game = nullptr;  // owned by the main screen
  std::unique_ptr<shell_test::BottomScreen> bottom;
};

}  // namespace dialogs_a_test
