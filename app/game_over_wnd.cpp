/*
 * Shows the final score and, when it earns a table place, takes the player's name for the record.
 * BuildContents decides between the two layouts, and the presence of m_NameEdit then carries that
 * decision to OnOk: with a field the record is stored and the Top-10 screen requested, without one
 * the dialog just closes. The score, table and level come from the main screen's running game,
 * which must still exist when OnOk stores the record.
 */
#include "app/game_over_wnd.h"

#include <cstdio>

#include "app/dialog_buttons.h"
#include "app/dialog_strings.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_edit.h"
#include "game/board/board_types.h"
#include "game/flags/game_flags.h"
#include "game/running/game_state.h"
#include "game/running/game_wnd.h"
#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"
#include "plat/clock.h"

namespace game_over {

namespace {

constexpr int kTableRows = 10;

}  // namespace

int32_t entry_threshold(const TScoresTable& scores, const std::string& key) {
  int counted = 0;
  const TScoresTable::Records& records = scores.GetRecords();
  // Records are walked from the high end, so the tenth match is the lowest score still in the Top
  // 10. With matches 1000, 900 and so on down to 100, the result is 100; with nine matches the
  // loop runs out and gives 0.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->second.m_TableId != key) continue;
    if (++counted == kTableRows) return it->first;
  }
  return 0;
}

bool qualifies(const TScoresTable& scores, const std::string& key, int32_t score, bool sniper, int game_state) {
  const int32_t value = top10::stored_score(score, sniper);
  // Zero must be refused by itself because a table with room has threshold 0. A tie with the tenth
  // score passes: 100 against a threshold of 100 enters, 99 does not.
  if (value <= 0 || value < entry_threshold(scores, key)) return false;
  return !sniper || game_state == GameState::Cleared;
}

}  // namespace game_over

namespace {

constexpr int kCentredDepth = -100;
constexpr int kTitleX = 185, kTitleY = 30;
constexpr int kContinueX = 245, kContinueAboveBottom = 75;
constexpr int kYourScoreX = 260;
constexpr int kQualifyingScoreX = 300, kQualifyingScoreY = 230, kQualifyingYourScoreY = 150;
constexpr int kOtherScoreX = 330, kOtherScoreY = 290, kOtherYourScoreY = 190, kOtherYourScoreDrop = 30;
constexpr int kEnterNameDx = 5, kEnterNameAboveField = 70;
// The name field's text area, inside its picture.
constexpr int kAreaLeft = 15, kAreaTop = 10, kAreaRightInset = 25, kAreaBottomInset = 5;

AGameWnd* running_game() { return MainScreen != nullptr ? MainScreen->m_Game : nullptr; }

bool sniper_setting() { return MainScreen != nullptr && MainScreen->m_GameMode == PlayMode::Sniper; }

// Pads with zeros on the left: 1234 becomes "00001234".
std::string eight_digits(int score) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", score);
  return text;
}

}  // namespace

AGameOverWnd::AGameOverWnd(OWindow* window, int x, int y, int width, int height)
    : AFramedWnd(window, x, y, width, height) {}

void AGameOverWnd::Activate(OEngine** slot) {
  NewGameRequested = 1;
  AFramedWnd::Activate(slot);
}

void AGameOverWnd::Centre(AClipString* text, int y, bool title_font) {
  // The font's width is added before halving, so in a dialog 800 wide a 300-wide text goes to x
  // 250, or to 270 with a 40-wide title font.
  const int shift = title_font && TitleFontClip != nullptr ? TitleFontClip->m_Width : 0;
  text->MoveTo((m_Width - text->m_Width + shift) / 2, y, kCentredDepth, true);
}

void AGameOverWnd::BuildContents() {
  // The strings these pointed at went with the last list.
  m_YourScoreString = m_ScoreString = m_EnterNameString = nullptr;
  dialog_strings::add_title(*this, kTitleX, kTitleY, "Game over!");
  m_ContinueString = dialog_strings::add_button(*this, kContinueX, m_Height - kContinueAboveBottom, "Continue");
  m_OkString = m_ContinueString;

  // Without a running game the dialog still builds, showing a score of 0 and no name field.
  AGameWnd* game = running_game();
  const int score = game != nullptr ? game->m_Score : 0;
  const bool qualifying =
      game != nullptr &&
      game_over::qualifies(game->m_Scores, ScoreTableKeyText(game->m_Kind, game->m_Mode, game->m_Level), score,
                           sniper_setting(), game->GetGameState());
  if (qualifying) {
    BuildQualifying(score);
  } else {
    BuildOther(score);
  }
}

void AGameOverWnd::BuildQualifying(int score) {
  m_ScoreString =
      dialog_strings::add_text(*this, TitleFontClip, kQualifyingScoreX, kQualifyingScoreY, eight_digits(score));
  Centre(m_ScoreString, kQualifyingScoreY, true);
  // Made before the caption, whose position is taken from the field's.
  MakeNameField();
  const int field_x = static_cast<int>(m_NameEdit->m_X), field_y = static_cast<int>(m_NameEdit->m_Y);
  m_EnterNameString = dialog_strings::add_text(*this, CaptionFontClip, field_x + kEnterNameDx,
                                               field_y - kEnterNameAboveField, " Enter Your name");
  Centre(m_EnterNameString, field_y - kEnterNameAboveField, false);
  m_YourScoreString = dialog_strings::add_text(*this, TitleFontClip, kYourScoreX, kQualifyingYourScoreY, "Your score");
  Centre(m_YourScoreString, kQualifyingYourScoreY, true);
}

void AGameOverWnd::BuildOther(int score) {
  // A field left from an earlier build would make OnOk store this score, which did not qualify.
  RemoveNameField();
  m_ScoreString = dialog_strings::add_text(*this, TitleFontClip, kOtherScoreX, kOtherScoreY, eight_digits(score));
  Centre(m_ScoreString, kOtherScoreY, true);
  m_YourScoreString = dialog_strings::add_text(*this, TitleFontClip, kYourScoreX, kOtherYourScoreY, "Your score");
  Centre(m_YourScoreString, kOtherYourScoreY + kOtherYourScoreDrop, true);
}

// A copy of shared dialog button 0, centred; its caret starts before the
// pre-filled name.
void AGameOverWnd::MakeNameField() {
  // Rebuilding deletes strings but not controls, so an earlier field has to go here.
  RemoveNameField();
  auto* edit = new OClipEdit;
  edit->CopyFrom(DialogButtons[0]);
  edit->m_X = (m_Width - edit->m_Width) / 2;
  edit->m_Y = kNameFieldY;
  edit->m_Z = kNameFieldZ;
  edit->m_Style.m_TextColour = kNameTextColour;
  edit->m_Style.m_BackColour = kNameBackColour;
  edit->m_Style.m_Flags = 0;
  edit->m_Style.m_PointSize = kNamePointSize;
  text_style::set_face_name(edit->m_Style, "Arial");
  edit->m_AreaLeft = kAreaLeft;
  edit->m_AreaTop = kAreaTop;
  edit->m_AreaRight = edit->m_Width - kAreaRightInset;
  edit->m_AreaBottom = edit->m_Height - kAreaBottomInset;
  edit->m_MaxLength = static_cast<int>(top10::kNameFieldMaxLength);
  edit->SetFocus(true);
  AddControl(edit);
  m_NameEdit = edit;

  // A setting that holds nothing but blanks (once control bytes are blanks)
  // is no name.
  std::string& player_name = MainScreen->m_PlayerName;
  // player_name is a reference, so the replacement also changes the main screen's setting. An
  // empty name counts as blank too, since the search finds nothing in it.
  if (top10::blank_control_chars(player_name).find_first_not_of(' ') == std::string::npos) {
    player_name = top10::kAnonymous;
  }
  edit->m_Text = top10::prefill_name(player_name);
  edit->RedrawText();
  edit->SetFocus(true);
}

void AGameOverWnd::RemoveNameField() {
  if (m_NameEdit == nullptr) return;
  RemoveControl(m_NameEdit, true);
  m_NameEdit = nullptr;
}

// Reached only through a name field, which is made only when a running game exists; neither
// pointer is tested here.
void AGameOverWnd::StoreRecord(const std::string& field_text) {
  AGameWnd* game = running_game();
  const int key = ScoreTableKey(game->m_Kind, game->m_Mode, game->m_Level);
  game->m_Scores.AddFromText(
      top10::record_line(top10::date_text(plat::local_date()), field_text, key, game->m_Score, sniper_setting()));
  MainScreen->m_PlayerName = top10::record_name(field_text);
  game->SaveGame();
}

void AGameOverWnd::OnOk() {
  if (m_NameEdit == nullptr) {
    Close(DialogResult::Ok);
    NewGameRequested = 1;
    return;
  }
  // Copied first, because RemoveNameField takes the field away with its text.
  const std::string field_text = m_NameEdit->m_Text;
  RemoveNameField();
  StoreRecord(field_text);
  Close(DialogResult::Ok);
  // The request makes the closing dialog leave instead: the Top-10 screen
  // opens over it, and it closes when that screen closes.
  ShowTop10Wnd();
}

// Escape gets here though no Cancel string exists; a qualifying score is dropped without a record.
void AGameOverWnd::OnCancel() {
  RemoveNameField();
  Close(DialogResult::Cancel);
  NewGameRequested = 1;
}

// Replaces the base's Rebuild, which would show the score again. If the Left state has already
// deleted the strings, the empty list counts as gone: one tick moves to Finishing, the next ends
// the dialog.
void AGameOverWnd::OnChildClosed(OEngine* /*child*/, int result) { Close(result); }
