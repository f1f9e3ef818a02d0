// The game-over dialog: which scores enter the table, the name field and
// what it stores, and how the dialog ends.

#include <gtest/gtest.h>

#include <string>

#include "app/game_over_wnd.h"
#include "app/top10_wnd.h"
#include "engine/screen/clip_edit.h"
#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"
#include "tests/app/dialogs_a_test_util.h"

namespace {

using namespace dialogs_a_test;

// Tests the game-over dialog at two levels: the qualification rules are called directly on tables
// parsed from text, and the dialog itself is driven by keys and clicks over the fixture's game.
// Records are tab-separated lines of date, name, key and score, and tables are written back to the
// same form for comparison. In the dialog tests finish() sets the result first, since opening
// decides whether there is a name field; the answer then changes the game's table, the player name
// and NewGameRequested, and ticking brings the Top-10 screen or the bottom screen up.
TScoresTable table_of(const std::string& text) {
  TScoresTable table;
  table.ParseText(text);
  return table;
}

// Ten records of key 0 scoring 100, 200, ... 1000, and one of key 100 lower
// than all of them.
std::string ten_records() {
  std::string text = "1-1-126\tLow\t100\t5\n";
  // The lowest score is written first, so the tenth best is P1 with 100, and the threshold cannot
  // be read off the order of the lines.
  for (int i = 1; i <= 10; ++i) text += "1-1-126\tP" + std::to_string(i) + "\t0\t" + std::to_string(100 * i) + "\n";
  return text;
}

// Ten Sniper records of 10, 20, ... 100 launches.
std::string sniper_ten() {
  std::string text;
  // A Sniper record holds 10000000 minus the launches, so fewer launches rank higher. The tenth
  // best here is i = 10: 100 launches, stored as 9999900.
  for (int i = 1; i <= 10; ++i) text += "1-1-126\tS\t200\t" + std::to_string(10000000 - 10 * i) + "\n";
  return text;
}

TEST(Qualification, WhichScoresEnterTheTable) {
  const struct {
    const char* name;
    std::string table;
    std::string key;
    // In the Sniper cases this is the number of launches, not the stored value. Against
    // sniper_ten(), 100 launches give 9999900 and tie with the tenth, while 101 give 9999899 and
    // stay out; 10000000 launches give 0, which is not a positive score.
    int score;
    bool sniper;
    // The Sniper cases depend on this: 60 launches with an empty table are refused in Over and
    // Playing, though there is room. The other cases qualify in Over.
    int state;
    bool enters;
  } cases[] = {
      {"zero never", "", "0", 0, false, GameState::Over, false},
      {"negative never", "", "0", -3, false, GameState::Over, false},
      {"no record of the key: any positive score", ten_records(), "1", 1, false, GameState::Over, true},
      {"ten records: the tenth's score ties", ten_records(), "0", 100, false, GameState::Over, true},
      {"ten records: below the tenth", ten_records(), "0", 99, false, GameState::Over, false},
      // The whole table's lowest score (another key, or records beyond the
      // tenth) does not count while the key has room.
      {"nine records: any positive score",
       "1-1-126\tA\t0\t900\n1-1-126\tB\t0\t800\n1-1-126\tC\t0\t700\n"
       "1-1-126\tD\t0\t600\n1-1-126\tE\t0\t500\n1-1-126\tF\t0\t400\n"
       "1-1-126\tG\t0\t300\n1-1-126\tH\t0\t200\n1-1-126\tI\t0\t150\n",
       "0", 1, false, GameState::Over, true},
      {"one record of another key higher than the score", "1-1-126\tX\t100\t5000\n", "0", 7, false, GameState::Over,
       true},
      // The Sniper save of the fault: one record of 50 launches; a board
      // cleared in 60 launches enters, nine places being free.
      {"sniper: cleared in more launches, room left", "1-1-126\tAnn\t200\t9999950\n", "200", 60, true,
       GameState::Cleared, true},
      {"sniper: not cleared", "", "200", 60, true, GameState::Over, false},
      {"sniper: still playing", "", "200", 60, true, GameState::Playing, false},
      {"sniper: 10000000 launches leave nothing", "", "200", 10000000, true, GameState::Cleared, false},
      {"sniper: ten records, more launches than the tenth", sniper_ten(), "200", 101, true, GameState::Cleared, false},
      {"sniper: ten records, as many launches as the tenth", sniper_ten(), "200", 100, true, GameState::Cleared, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game_over::qualifies(table_of(c.table), c.key, c.score, c.sniper, c.state), c.enters);
  }
}

TEST(Qualification, TheThresholdIsTheTenthOfTheKeyOrNothing) {
  EXPECT_EQ(game_over::entry_threshold(table_of(ten_records()), "0"), 100);
  // An eleventh record below the tenth changes nothing: the tenth best is still 100.
  EXPECT_EQ(game_over::entry_threshold(table_of(ten_records() + "1-1-126\tQ\t0\t50\n"), "0"), 100);
  // 5000 goes in at the top and pushes 100 down to eleventh place, so 200 becomes the tenth.
  EXPECT_EQ(game_over::entry_threshold(table_of(ten_records() + "1-1-126\tQ\t0\t5000\n"), "0"), 200);
  // Key 100 has a single record, so there is no tenth and the threshold is 0, not that record's
  // score of 5.
  EXPECT_EQ(game_over::entry_threshold(table_of(ten_records()), "100"), 0);
  EXPECT_EQ(game_over::entry_threshold(table_of("1-1-126\tAnn\t200\t9999950\n"), "200"), 0);
}

class GameOverTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    dialog = make<AGameOverWnd>(GameOverWnd);
    // Accepting a name opens this screen from within the dialog, so it is made along with it.
    top10 = make<ATop10Wnd>(Top10Wnd);
  }

  // Kind 1, mode and level as given, game over with this score.
  void finish(int score, int mode = 0, int level = 2) {
    // Kind, mode and level end up in the record's key: kind 1, mode 0, level 2 is stored as 1002,
    // and kind 1, mode 2, level 0 as 1200. The game's state is not set here, so a Sniper test has
    // to set Cleared itself.
    game->m_Kind = 1;
    game->m_Mode = mode;
    game->m_Level = level;
    game->m_Score = score;
    MainScreen->m_GameMode = mode;
  }

  void open() {
    dialog->Activate(&CurrentScreen);
    tick();
  }

  // The marker tells a dialog without a field from one whose field is empty.
  std::string field() const { return dialog->m_NameEdit != nullptr ? dialog->m_NameEdit->m_Text : "<none>"; }

  // OK with the field as it is; the Top-10 screen opens over the dialog
  // and is closed with Enter.
  void enter_name() {
    key(plat::vk::Return);
    ASSERT_TRUE(tick_until_current(top10));
    key(plat::vk::Return);
    ASSERT_TRUE(tick_until_back());
  }

  // The records of the game's current table, best first, as stored lines.
  std::string stored_table() {
    std::string text;
    game->m_Scores.ToText(text);
    return text;
  }

  AGameOverWnd* dialog = nullptr;
  ATop10Wnd* top10 = nullptr;
};

TEST_F(GameOverTest, OpeningAsksForTheNewGameWhateverFollows) {
  // A score of 0 does not qualify, so the request checked below comes from the opening itself and
  // not from a stored record.
  finish(0);
  open();
  EXPECT_EQ(NewGameRequested, 1);
  ASSERT_NE(dialog->m_TitleString, nullptr);
  EXPECT_EQ(dialog->m_TitleString->m_Text, "Game over!");
  EXPECT_EQ(dialog->m_OkString, dialog->m_ContinueString);
  EXPECT_EQ(dialog->m_ContinueString->m_Text, "Continue");
  EXPECT_EQ((std::vector<int>{dialog->m_ContinueString->m_X, dialog->m_ContinueString->m_Y}),
            (std::vector<int>{245, 525}));
}

TEST_F(GameOverTest, AScoreThatDoesNotEnterShowsNoFieldAndContinueOnlyCloses) {
  finish(0);
  open();
  EXPECT_EQ(dialog->m_NameEdit, nullptr);
  EXPECT_TRUE(dialog->m_Controls.empty());
  EXPECT_EQ(dialog->m_ScoreString->m_Text, "00000000");
  // Without a name field the two score texts stand lower, at 290 and 220 instead of 230 and 150.
  EXPECT_EQ(dialog->m_ScoreString->m_Y, 290);
  EXPECT_EQ(dialog->m_YourScoreString->m_Y, 220);
  EXPECT_EQ(dialog->m_EnterNameString, nullptr);
  // Opening has already set the flag; clearing it shows that closing sets it again.
  NewGameRequested = 0;
  click(*dialog->m_ContinueString);
  ASSERT_TRUE(tick_until_back());
  ASSERT_EQ(closed().size(), 1u);
  EXPECT_EQ(closed()[0].result, DialogResult::Ok);
  EXPECT_EQ(NewGameRequested, 1);
  EXPECT_EQ(game->saves, 0);
  EXPECT_TRUE(game->m_Scores.GetRecords().empty());
}

// Centred: the title font's texts by half that font's width further right.
TEST_F(GameOverTest, AQualifyingScoreShowsTheFieldAndCentredTexts) {
  // The table is empty, so any positive score qualifies; four digits also show the padding to
  // eight.
  finish(1234);
  open();
  ASSERT_NE(dialog->m_NameEdit, nullptr);
  const OClipEdit& edit = *dialog->m_NameEdit;
  EXPECT_EQ(edit.m_X, (780 - edit.m_Width) / 2);
  EXPECT_EQ(edit.m_Y, 390);
  EXPECT_EQ(edit.m_Z, -1);
  EXPECT_EQ(edit.m_MaxLength, 50);
  EXPECT_EQ(edit.m_Focused, 1);
  EXPECT_EQ(edit.m_Caret, 0) << "typed text goes before the pre-filled name";
  EXPECT_EQ(edit.m_Style.m_TextColour, 0xFFFF00);
  EXPECT_EQ(edit.m_Style.m_BackColour, 0x2066D8);
  EXPECT_EQ(edit.m_Style.m_PointSize, 18);
  EXPECT_EQ(edit.m_Style.m_Flags, 0);
  EXPECT_EQ((std::vector<int>{edit.m_AreaLeft, edit.m_AreaTop, edit.m_AreaRight, edit.m_AreaBottom}),
            (std::vector<int>{15, 10, edit.m_Width - 25, edit.m_Height - 5}));
  EXPECT_EQ(field(), "Anonymous");

  // Half of this is added to the centred position. With a font 40 wide, a text 400 wide would
  // stand at 210 instead of 190.
  const int shift = TitleFontClip->m_Width;
  const AClipString& score = *dialog->m_ScoreString;
  EXPECT_EQ(score.m_Text, "00001234");
  EXPECT_EQ(score.m_X, (780 - score.m_Width + shift) / 2);
  EXPECT_EQ(score.m_Y, 230);
  const AClipString& your = *dialog->m_YourScoreString;
  EXPECT_EQ(your.m_X, (780 - your.m_Width + shift) / 2);
  EXPECT_EQ(your.m_Y, 150);
  const AClipString& enter = *dialog->m_EnterNameString;
  EXPECT_EQ(enter.m_Text, " Enter Your name");
  // Centred without the shift, unlike the two score texts above.
  EXPECT_EQ(enter.m_X, (780 - enter.m_Width) / 2);
  EXPECT_EQ(enter.m_Y, 320);
  for (const AClipString* s : dialog->m_Strings) EXPECT_EQ(s->m_HoverWobble, s == dialog->m_ContinueString);
}

// OK stores date, name, key and score, remembers the name, saves the game
// and opens the Top-10 screen; the dialog closes with that screen's result.
TEST_F(GameOverTest, OkStoresTheRecordSavesAndShowsTheTableThenClosesWithIt) {
  finish(450, 0, 2);
  open();
  // The caret starts before the pre-filled "Anonymous", so nine Deletes empty the field.
  for (int i = 0; i < 9; ++i) key(plat::vk::Delete);
  type("Zoe");
  key(plat::vk::Return);
  // Checked before any tick: the field goes, and the record, the save and the name are in place,
  // as soon as Enter is handled.
  EXPECT_EQ(dialog->m_NameEdit, nullptr);
  EXPECT_EQ(game->saves, 1);
  EXPECT_EQ(MainScreen->m_PlayerName, "Zoe");
  EXPECT_EQ(stored_table(), "17-12-126\tZoe\t1002\t450\n");
  ASSERT_TRUE(tick_until_current(top10));
  ASSERT_NE(top10->m_NameTexts[0], nullptr);
  EXPECT_EQ(top10->m_NameTexts[0]->m_Text, "Zoe");
  // The dialog still belongs to the bottom screen while the Top-10 screen lies over it, so its own
  // closing is what gets reported there.
  EXPECT_EQ(dialog->m_Parent, bottom.get());
  // The dialog was accepted with Enter, so leaving the table with Escape tells the two results
  // apart: Cancel can only come from the Top-10 screen.
  key(plat::vk::Escape);
  ASSERT_TRUE(tick_until_back());
  ASSERT_EQ(closed().size(), 1u);
  EXPECT_EQ(closed()[0].child, dialog);
  EXPECT_EQ(closed()[0].result, DialogResult::Cancel) << "the Top-10 screen's result";
  EXPECT_EQ(NewGameRequested, 1);
}

TEST_F(GameOverTest, EscapeStoresNothingButStillAsksForTheNewGame) {
  finish(450);
  open();
  // Cleared after opening, so that the 1 below is due to Escape.
  NewGameRequested = 0;
  key(plat::vk::Escape);
  EXPECT_EQ(dialog->m_NameEdit, nullptr);
  ASSERT_TRUE(tick_until_back());
  EXPECT_EQ(closed()[0].result, DialogResult::Cancel);
  EXPECT_EQ(NewGameRequested, 1);
  EXPECT_TRUE(game->m_Scores.GetRecords().empty());
  EXPECT_EQ(game->saves, 0);
}

TEST_F(GameOverTest, SniperStoresTenMillionMinusTheScoreInEightColumns) {
  finish(60, 2, 0);
  // Has to come before open(), because a Sniper game that is not cleared gets no name field.
  game->state = GameState::Cleared;
  game->m_Scores.ParseText("1-1-126\tAnn\t1200\t9999950\n");
  open();
  ASSERT_NE(dialog->m_NameEdit, nullptr) << "nine places are free";
  key(plat::vk::Return);
  // 10000000 - 60 = 9999940, which ranks below Ann's 9999950 from 50 launches.
  EXPECT_EQ(stored_table(), "1-1-126\tAnn\t1200\t9999950\n17-12-126\tAnonymous\t1200\t9999940\n");
  // The records are held lowest score first, the reverse of the text's order, so begin() is the
  // new record.
  EXPECT_EQ(game->m_Scores.GetRecords().begin()->first, 9999940) << "more launches rank lower";
}

// What the name field starts with and what the record keeps.
TEST_F(GameOverTest, NameEntry) {
  const struct {
    const char* name;
    // One case has a zero byte inside the name, so it is built with its length of 9; from a plain
    // literal it would end at the D.
    std::string player_name;
    std::string edits;  // 'D' Delete, 'E' End, 'B' Backspace, 'C' Ctrl+V, 'I' Shift+Insert, else typed
    std::string clipboard;
    // The field holds up to 50 characters, read before Enter. In the Ctrl+V case the tab, the
    // newline and the two bytes above 127 are dropped, and Abcd plus 46 of the 60 x's fill it.
    std::string field;
    // The record keeps the first 25 characters, so the pasted name becomes Abcd and 21 x's. An
    // emptied field is stored as Anonymous, but typed blanks stay, although a setting of blanks
    // alone is replaced on opening.
    std::string stored;
    std::string player_name_after;
  } cases[] = {
      {"control bytes blank", std::string("A\tB\rC\nD\0E", 9), "", "", "A B C D E", "A B C D E", "A B C D E"},
      {"80 characters: the field takes 50, the record 25", std::string(80, 'n'), "", "", std::string(50, 'n'),
       std::string(25, 'n'), std::string(25, 'n')},
      {"blanks and controls only: Anonymous", "\t \n ", "", "", "Anonymous", "Anonymous", "Anonymous"},
      {"empty setting: Anonymous", "", "", "", "Anonymous", "Anonymous", "Anonymous"},
      {"typed before the pre-filled name", "Bo", "Al ", "", "Al Bo", "Al Bo", "Al Bo"},
      {"end then typed", "Bo", "Ex", "", "Box", "Box", "Box"},
      {"typed 30: stored 25", "Bo", "DD" + std::string(30, 'x'), "", std::string(30, 'x'), std::string(25, 'x'),
       std::string(25, 'x')},
      {"emptied: Anonymous", "Bo", "DD", "", "", "Anonymous", "Anonymous"},
      {"blanks stay blanks", "Bo", "DD   ", "", "   ", "   ", "   "},
      {"Ctrl+V: printable only, up to the field's length", "", "EBBBBBBBBBC", "Ab\tc\nd\xC3\xA9" + std::string(60, 'x'),
       "Abcd" + std::string(46, 'x'), "Abcd" + std::string(21, 'x'), "Abcd" + std::string(21, 'x')},
      {"Shift+Insert", "Bo", "EI", "\tz\n", "Boz", "Boz", "Boz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A record left from the case before would add a second line to the stored text compared
    // below.
    game->m_Scores.Clear();
    bottom->closed.clear();
    // Set before open(), which fills the field from it.
    MainScreen->m_PlayerName = c.player_name;
    hl::set_clipboard(c.clipboard);
    finish(700);
    open();
    ASSERT_NE(dialog->m_NameEdit, nullptr);
    for (const char e : c.edits) {
      // These five capitals are commands, so a case cannot type them as text.
      switch (e) {
        case 'D': key(plat::vk::Delete); break;
        case 'E': key(plat::vk::End); break;
        // Backspace is sent as character 8, while Delete and End go in as keys.
        case 'B': CurrentScreen->OnChar(8, 0); break;
        case 'C': key('V', plat::kCtrlBit); break;
        case 'I': key(plat::vk::Insert, plat::kShiftBit); break;
        // The cast keeps a byte above 127 from arriving as a negative number.
        default: CurrentScreen->OnChar(static_cast<unsigned char>(e), 0); break;
      }
    }
    // Has to be read before Enter, which removes the field.
    EXPECT_EQ(field(), c.field);
    key(plat::vk::Return);
    EXPECT_EQ(MainScreen->m_PlayerName, c.player_name_after);
    // One record, exactly as stored, and it reads back as one record.
    const std::string text = stored_table();
    EXPECT_EQ(text, "17-12-126\t" + c.stored + "\t1002\t700\n");
    // A tab or line break left in the name would shift the columns or split the record when the
    // text is parsed again.
    TScoresTable back;
    back.ParseText(text);
    ASSERT_EQ(back.GetRecords().size(), 1u);
    EXPECT_EQ(back.GetRecords().begin()->second.m_Name, c.stored);
    EXPECT_EQ(back.GetRecords().begin()->first, 700);
    ASSERT_TRUE(tick_until_current(top10));
    // Closing the Top-10 screen closes the dialog too, so the next case opens over the bottom
    // screen again.
    key(plat::vk::Return);
    ASSERT_TRUE(tick_until_back());
  }
}

}  // namespace
