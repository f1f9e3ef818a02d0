// The pick-game dialog: the decision "Play" and "Demo" share, and on the
// real program what it preselects, when it asks the restart question, what
// "No" and "Yes" lead to, and what the main screen starts afterwards.

#include "app/pick_game_wnd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/dialog_buttons.h"
#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"
#include "tests/app/open_dialog_test_util.h"
#include "widgets/radio_group.h"

namespace {

using open_dialog_test::OpenDialogTest;

// Every game, change, score and autosave: a new game whenever the choice
// changed or there is no game; the question only when a changed choice
// would throw away a score that autosave does not keep.
TEST(PickGameDecision, EveryCase) {
  struct Case {
    bool game, changed;
    int score;
    bool autosave;
    bool new_game, ask;
  };
  const Case cases[] = {
      {true, false, 0, false, false, false},   {true, false, 450, false, false, false},
      {true, false, 0, true, false, false},    {true, false, 450, true, false, false},
      {true, true, 0, false, true, false},     {true, true, 450, false, true, true},
      {true, true, -3, false, true, true},     {true, true, 0, true, true, false},
      {true, true, 450, true, true, false},    {false, false, 0, false, true, false},
      {false, false, 450, false, true, false}, {false, true, 450, false, true, false},
      {false, true, 450, true, true, false},   {false, false, 0, true, true, false},
  };
  for (const Case& c : cases) {
    const pick_game::Decision d = pick_game::decide(c.game, c.changed, c.score, c.autosave);
    EXPECT_EQ(d.request_new_game, c.new_game) << c.game << c.changed << c.score << c.autosave;
    EXPECT_EQ(d.ask_restart, c.ask) << c.game << c.changed << c.score << c.autosave;
  }
}

class PickGameTest : public OpenDialogTest {
 protected:
  APickGameWnd& pick() { return *static_cast<APickGameWnd*>(PickGameWnd); }

  void open_pick() { open(&ShowPickGameWnd, PickGameWnd); }

  void click_kind(int i) { click_control(*pick().m_KindGroup->m_Boxes[static_cast<size_t>(i)]); }
  void click_mode(int i) { click_control(*pick().m_ModeGroup->m_Boxes[static_cast<size_t>(i)]); }

  // The restart question opened over the dialog, answered.
  void answer_restart(int result) {
    ASSERT_GT(ticks_until([] { return CurrentScreen == RestartWnd; }, 20), 0);
    EXPECT_EQ(RestartWnd->m_Parent, PickGameWnd);
    RestartWnd->Close(result);
  }
};

TEST_F(PickGameTest, TheGroupsShowTheRunningGameAndTheStoredMode) {
  main().m_GameMode = 3;
  main().StartGame(2, 3);
  main().m_GameKind = 1;
  open_pick();
  EXPECT_EQ(pick().m_CurrentKind, 2);
  EXPECT_EQ(pick().SelectedKind(), 2);
  EXPECT_EQ(pick().SelectedMode(), 3);
  EXPECT_EQ(pick().m_KindGroup->m_Boxes[2]->m_Checked, 1);
  EXPECT_EQ(pick().m_KindGroup->m_Boxes[0]->m_Checked, 0);
}

TEST_F(PickGameTest, BoxesAndLabelsStandInTwoColumnsAndEachLabelWobblesOverItsBox) {
  open_pick();
  const int box_height = DialogButtons[1]->m_Height;
  const char* const kinds[] = {"Unicolor", "quadcolor", "smart mix", "advanced mix"};
  const char* const modes[] = {"Strategy", "Arcade", "Sniper", "Shootout"};
  const int kind_widths[] = {250, 250, 250, 300};
  for (int i = 0; i < 4; ++i) {
    const size_t n = static_cast<size_t>(i);
    const OClipCheckBox& kind_box = *pick().m_KindGroup->m_Boxes[n];
    const OClipCheckBox& mode_box = *pick().m_ModeGroup->m_Boxes[n];
    EXPECT_EQ((std::vector<double>{kind_box.m_X, kind_box.m_Y, kind_box.m_Z, static_cast<double>(kind_box.m_Width)}),
              (std::vector<double>{90, 190.0 + 60 * i, -10, static_cast<double>(kind_widths[i])}));
    EXPECT_EQ((std::vector<double>{mode_box.m_X, mode_box.m_Y, static_cast<double>(mode_box.m_Width)}),
              (std::vector<double>{475, 190.0 + 60 * i, 250}));
    for (const auto& [name, box_x] : {std::pair{kinds[i], 90}, std::pair{modes[i], 475}}) {
      const AClipString* label = string_of(pick(), name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ((std::vector<int>{label->m_X, label->m_Height}), (std::vector<int>{box_x, box_height})) << name;
      EXPECT_FALSE(label->m_Clickable) << name;
      EXPECT_TRUE(label->m_HoverWobble) << name;
      // Drawn right of the box.
      EXPECT_EQ(label->m_Letters.front()->m_X, box_x + 40) << name;
      EXPECT_EQ(label->m_Letters.front()->m_Y, 195 + 60 * i) << name;
    }
  }
  EXPECT_EQ(pick().m_OkString, pick().m_PlayString);
  EXPECT_EQ((std::vector<int>{pick().m_PlayString->m_X, pick().m_PlayString->m_Y}), (std::vector<int>{550, 520}));
  EXPECT_EQ((std::vector<int>{pick().m_DemoString->m_X, pick().m_DemoString->m_Y}), (std::vector<int>{70, 520}));
}

TEST_F(PickGameTest, AStoredKindOfMinusOnePreselectsARandomKindAtEveryOpening) {
  main().m_GameKind = -1;
  std::set<int> kinds;
  for (int i = 0; i < 12; ++i) {
    open_pick();
    EXPECT_GE(pick().m_CurrentKind, 0);
    EXPECT_LE(pick().m_CurrentKind, 3);
    EXPECT_EQ(pick().SelectedKind(), pick().m_CurrentKind);
    kinds.insert(pick().m_CurrentKind);
    window->OnKeyDown(plat::vk::Escape, 0);
    back_to_main();
  }
  EXPECT_GT(kinds.size(), 1u) << "even though a game runs";
}

TEST_F(PickGameTest, PlayWithoutAChangeKeepsTheRunningGame) {
  const AGameWnd* before = game();
  open_pick();
  press(pick().m_PlayString);
  EXPECT_EQ(NewGameRequested, 0);
  EXPECT_EQ(pick().m_State, FramedState::Closing);
  EXPECT_EQ(pick().m_Result, DialogResult::Ok);
  back_to_main();
  EXPECT_EQ(game(), before);
}

TEST_F(PickGameTest, PlayWithANewChoiceStartsItWithoutAQuestionWhileAutosaveIsOn) {
  main().m_GlobalAutosave = 1;
  game()->m_Score = 450;
  open_pick();
  click_kind(1);
  click_mode(2);
  press(pick().m_PlayString);
  EXPECT_EQ(NewGameRequested, 1);
  back_to_main();
  EXPECT_EQ(game()->m_Kind, 1);
  EXPECT_EQ(game()->m_Mode, 2);
  EXPECT_EQ(main().m_GameMode, 2);
  EXPECT_EQ(NewGameRequested, 0);
}

TEST_F(PickGameTest, EscapeClosesWithOkButAsksForNoNewGame) {
  const AGameWnd* before = game();
  open_pick();
  click_kind(3);
  window->OnKeyDown(plat::vk::Escape, 0);
  EXPECT_EQ(pick().m_Result, DialogResult::Ok);
  back_to_main();
  EXPECT_EQ(game(), before);
  EXPECT_EQ(game()->m_Kind, 0);
}

// The restart question, then "No": the dialog comes back showing what was
// preselected, and the demo asked for with the refused choice is no longer
// wanted; "Play" then closes on the running game, which plays on.
TEST_F(PickGameTest, NoToTheRestartQuestionRestoresTheChoiceAndForgetsTheDemo) {
  main().m_GlobalAutosave = 0;
  game()->m_Score = 450;
  const AGameWnd* before = game();
  open_pick();
  click_mode(1);
  press(pick().m_DemoString);
  EXPECT_EQ(main().m_DemoRequested, 1);
  EXPECT_EQ(NewGameRequested, 1);
  answer_restart(DialogResult::Cancel);
  ASSERT_GT(ticks_until([this] { return CurrentScreen == PickGameWnd && pick().m_State == FramedState::Open; }, 20), 0);
  EXPECT_EQ(pick().SelectedKind(), 0);
  EXPECT_EQ(pick().SelectedMode(), 0);
  EXPECT_EQ(main().m_DemoRequested, 0);
  // Refused: the restart dialog's No clears the request it found.
  NewGameRequested = 0;
  press(pick().m_PlayString);
  back_to_main();
  EXPECT_EQ(game(), before);
  EXPECT_EQ(game()->m_Demo, 0);
  EXPECT_EQ(game()->m_Score, 450);
}

// "Yes": the dialog has already made way and closes at once; the main
// screen starts the chosen game and, after "Demo", its demo.
TEST_F(PickGameTest, YesToTheRestartQuestionClosesAtOnceAndTheChoiceStarts) {
  main().m_GlobalAutosave = 0;
  game()->m_Score = 450;
  open_pick();
  click_kind(2);
  click_mode(3);
  press(pick().m_DemoString);
  answer_restart(DialogResult::Ok);
  ASSERT_GT(ticks_until([] { return CurrentScreen != RestartWnd; }, 20), 0);
  EXPECT_EQ(CurrentScreen, MainScreen) << "no fly-out: the dialog was already out of the way";
  back_to_main();
  EXPECT_EQ(game()->m_Kind, 2);
  EXPECT_EQ(game()->m_Mode, 3);
  EXPECT_EQ(game()->m_Demo, 1);
  EXPECT_EQ(main().m_DemoRequested, 0);
}

TEST_F(PickGameTest, DemoWithoutAChangeRunsOnTheRunningGame) {
  const AGameWnd* before = game();
  open_pick();
  press(pick().m_DemoString);
  EXPECT_EQ(NewGameRequested, 0);
  back_to_main();
  EXPECT_EQ(game(), before);
  EXPECT_EQ(game()->m_Demo, 1);
}

TEST_F(PickGameTest, WithoutAGamePlayAlwaysAsksForANewGame) {
  open_pick();
  AGameWnd* before = main().m_Game;
  main().m_Game = nullptr;
  press(pick().m_PlayString);
  main().m_Game = before;
  EXPECT_EQ(NewGameRequested, 1);
  EXPECT_EQ(pick().m_State, FramedState::Closing);
}

}  // namespace
