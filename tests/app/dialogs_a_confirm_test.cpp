// The three questions: their texts, and what Yes, No, Enter and Escape do.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/confirm_wnds.h"
#include "tests/app/dialogs_a_test_util.h"

namespace {

using namespace dialogs_a_test;

// Opens each of three yes/no dialogs and checks where its texts stand, what each answer does and
// that its strings are rebuilt. A Question pairs a factory with the expected title and places;
// open() makes the dialog and activates it over CurrentScreen, and the tests then answer by key or
// click and tick until the screen below is back. The answers show in the result recorded by that
// screen and in the globals QuitRequested and NewGameRequested, which outlive a dialog, so the
// case table sets them before each round.
struct Question {
  const char* name;
  std::function<AFramedWnd*(DialogsTest&)> make;
  std::string title;
  int title_x, title_y;
  int yes_x, no_x, answers_y;
};

class QuestionTest : public DialogsTest {
 protected:
  AFramedWnd* open(const Question& q) {
    AFramedWnd* dialog = q.make(*this);
    dialog->Activate(&CurrentScreen);
    tick();
    return dialog;
  }

  // The order matters: Case.question is an index into this list, 0 for exit, 1 for restart and 2
  // for clear.
  std::vector<Question> questions() {
    return {
        {"exit", [](DialogsTest& t) { return t.make<AExitWnd>(ExitWnd); }, "QUIT THE GAME?", 105, 190, 160, 530, 360},
        {"restart", [](DialogsTest& t) { return t.make<ARestartWnd>(RestartWnd); }, "Start new Game?", 90, 200, 160,
         530, 380},
        {"clear", [](DialogsTest& t) { return t.make<AClearTop10Wnd>(ClearTop10Wnd); }, "ARE YOU SURE?", 125, 180, 160,
         535, 360},
    };
  }
};

TEST_F(QuestionTest, EachAsksWithATitleAndYesAndNoAtTheirPlaces) {
  for (const Question& q : questions()) {
    SCOPED_TRACE(q.name);
    AFramedWnd* dialog = open(q);
    // Title, Yes and No: an extra string fails here, before the places are compared.
    ASSERT_EQ(dialog->m_Strings.size(), 3u);
    const AClipString* title = dialog->m_TitleString;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_Text, q.title);
    EXPECT_EQ((std::vector<int>{title->m_X, title->m_Y}), (std::vector<int>{q.title_x, q.title_y}));
    EXPECT_FALSE(title->m_HoverWobble);
    EXPECT_FALSE(title->m_Clickable);
    EXPECT_EQ(title->m_Font, TitleFontClip);
    const AClipString* yes = dialog->m_OkString;
    const AClipString* no = dialog->m_CancelString;
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->m_Text, "Yes");
    EXPECT_EQ(no->m_Text, "No");
    EXPECT_EQ((std::vector<int>{yes->m_X, yes->m_Y, no->m_X, no->m_Y}),
              (std::vector<int>{q.yes_x, q.answers_y, q.no_x, q.answers_y}));
    for (const AClipString* answer : {yes, no}) {
      EXPECT_TRUE(answer->m_Clickable);
      EXPECT_EQ(answer->m_Font, ButtonFontClip);
      EXPECT_EQ(answer->m_Z, -10);
    }
    // Closes this dialog before the loop opens the next one, so that each question starts over the
    // bottom screen.
    key(plat::vk::Escape);
    ASSERT_TRUE(tick_until_back());
  }
}

// Yes and Enter close with 0, No and Escape with 1; the exit question's Yes
// ends the program at the window's next tick, the restart question's answer
// sets or withdraws the new game, whatever was asked before.
TEST_F(QuestionTest, YesNoEnterAndEscape) {
  struct Case {
    size_t question;
    bool yes;
    bool by_key;
    // Starting from 1 shows whether an answer writes the flag or leaves it: No on restart turns 1
    // into 0, while Escape on exit and Enter on clear keep the 1.
    uint8_t new_game_before;
    int result;
    uint8_t quit;
    uint8_t new_game;
  };
  const Case cases[] = {
      {0, true, false, 0, 0, 1, 0},  {0, true, true, 0, 0, 1, 0},   {0, false, false, 0, 1, 0, 0},
      {0, false, true, 1, 1, 0, 1},  {1, true, false, 0, 0, 0, 1},  {1, true, true, 0, 0, 0, 1},
      {1, false, false, 1, 1, 0, 0}, {1, false, true, 1, 1, 0, 0},  {2, true, false, 0, 0, 0, 0},
      {2, true, true, 1, 0, 0, 1},   {2, false, false, 0, 1, 0, 0}, {2, false, true, 0, 1, 0, 0},
  };
  const std::vector<Question> qs = questions();
  for (const Case& c : cases) {
    const Question& q = qs[c.question];
    SCOPED_TRACE(std::string(q.name) + (c.yes ? " yes" : " no") + (c.by_key ? " by key" : " by click"));
    // The bottom screen is shared by the whole loop, and the size check below expects the closing
    // of this case alone.
    bottom->closed.clear();
    QuitRequested = 0;
    NewGameRequested = c.new_game_before;
    AFramedWnd* dialog = open(q);
    if (c.by_key) {
      key(c.yes ? plat::vk::Return : plat::vk::Escape);
    } else {
      click(c.yes ? *dialog->m_OkString : *dialog->m_CancelString);
      EXPECT_EQ(QuitRequested, 0) << "nothing happens before the press has faded";
    }
    ASSERT_TRUE(tick_until_back());
    ASSERT_EQ(closed().size(), 1u);
    EXPECT_EQ(closed()[0].child, dialog);
    EXPECT_EQ(closed()[0].result, c.result);
    EXPECT_EQ(QuitRequested, c.quit);
    EXPECT_EQ(NewGameRequested, c.new_game);
  }
}

// Each activation builds new strings.
TEST_F(QuestionTest, TheStringsAreMadeAnewOnEveryActivation) {
  AFramedWnd* dialog = make<ARestartWnd>(RestartWnd);
  dialog->Activate(&CurrentScreen);
  // Copied as text, because the strings are gone once the dialog has closed and a kept pointer
  // would dangle.
  const std::string first_title = dialog->m_TitleString->m_Text;
  key(plat::vk::Escape);
  ASSERT_TRUE(tick_until_back());
  EXPECT_TRUE(dialog->m_Strings.empty());
  dialog->Activate(&CurrentScreen);
  ASSERT_EQ(dialog->m_Strings.size(), 3u);
  EXPECT_EQ(dialog->m_TitleString->m_Text, first_title);
  // The frame's OK and Cancel pointers must follow the new strings, not those of the first
  // activation.
  EXPECT_EQ(dialog->m_OkString, static_cast<ARestartWnd*>(dialog)->m_YesString);
  EXPECT_EQ(dialog->m_CancelString, static_cast<ARestartWnd*>(dialog)->m_NoString);
}

}  // namespace
