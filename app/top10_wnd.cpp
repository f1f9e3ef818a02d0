/*
 * Shows one score table of the running game and lets the player clear it or publish its best
 * record. Activate pads the table before the base class takes over, and BuildContents then makes
 * the title, the buttons, ten rows and the subtitle from the records. Clearing takes two steps: a
 * click only requests the question screen, and OnChildClosed erases once that screen closes with
 * Ok. The string pointers kept here are borrowed and must be reset whenever the strings are
 * rebuilt.
 */
#include "app/top10_wnd.h"

#include <cstdio>

#include "app/dialog_strings.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/score_publish.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/window/error_box.h"
#include "game/board/board_types.h"
#include "game/running/game_wnd.h"
#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"

namespace top10_screen {

namespace {

// The leading blanks of the mode and level names part the words.
constexpr const char* kKinds[4] = {"Unicolor", "quadcolor", "smart mix", "advanced mix"};
constexpr const char* kModes[4] = {"  strategy", "  arcade", "  Sniper", "  shootout"};
constexpr const char* kLevels[4] = {"  easyride", "  Novice", "  expert", "  master"};

const char* name_of(const char* const (&names)[4], int value) { return value >= 0 && value < 4 ? names[value] : ""; }

}  // namespace

// Kind 0, mode 2 and level 1 give "Unicolor  Sniper  Novice".
std::string subtitle(int kind, int mode, int level) {
  return std::string(name_of(kKinds, kind)) + name_of(kModes, mode) + name_of(kLevels, level);
}

}  // namespace top10_screen

namespace {

constexpr int kTitleX = 260, kTitleY = 17;
constexpr int kSubtitleX = 10, kSubtitleY = 90, kSubtitleDepth = 1;
constexpr int kRowsY = 135, kRowStep = 37;
constexpr int kNameX = 40, kScoreX = 575, kNoScoreX = 560;
constexpr int kButtonsAboveBottom = 55;
constexpr int kPlayAloneX = 290, kPlayX = 350, kPublishX = 10, kClearX = 570;
constexpr int kFillerRecords = 10;
constexpr int kClearedFillerRecords = 11;

// Pads with blanks on the left to eight characters, so 1250 gets four of them. A longer number is
// not cut, and the buffer holds any 32-bit int.
std::string eight_columns(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%8d", value);
  return text;
}

}  // namespace

ATop10Wnd::ATop10Wnd(OWindow* window, int x, int y, int width, int height) : AFramedWnd(window, x, y, width, height) {}

// Null without a main screen or a running game, so callers test the result before using it.
AGameWnd* ATop10Wnd::Game() { return MainScreen != nullptr ? MainScreen->m_Game : nullptr; }

// Asks the main screen's setting, whereas CurrentKey and the subtitle use the running game's own
// m_Mode.
bool ATop10Wnd::IsSniper() { return MainScreen != nullptr && MainScreen->m_GameMode == PlayMode::Sniper; }

// Names the table of the running game among all those stored together; empty without a game.
std::string ATop10Wnd::CurrentKey() {
  const AGameWnd* game = Game();
  return game != nullptr ? ScoreTableKeyText(game->m_Kind, game->m_Mode, game->m_Level) : std::string();
}

// Drops the pointers only; the strings themselves are not freed here.
void ATop10Wnd::ForgetRows() {
  m_NameTexts.fill(nullptr);
  m_ScoreTexts.fill(nullptr);
}

bool ATop10Wnd::Prepare() {
  AFramedWnd::Prepare();
  ForgetRows();
  return true;
}

void ATop10Wnd::Activate(OEngine** slot) {
  AGameWnd* game = Game();
  // Sniper gets no fillers because its scores are stored inverted: a stored 0 would show as
  // 10000000 and make an empty table look played.
  if (game != nullptr && !IsSniper()) {
    const std::string filler = "00-00-00\tNOBODY\t" + CurrentKey() + "\t0";
    for (int i = 0; i < kFillerRecords; ++i) game->m_Scores.AddFromText(filler);
  }
  ForgetRows();
  m_ClearString = nullptr;
  m_PublishString = nullptr;
  AFramedWnd::Activate(slot);
}

// Walks from the highest stored score down and stops at the first positive shown score or after
// ten records of this table. Fillers count towards the ten but show 0, so a table of fillers alone
// is empty. In Sniper a stored 9999988 shows as 12, which makes the table not empty.
bool ATop10Wnd::IsTableEmpty() const {
  const AGameWnd* game = Game();
  if (game == nullptr) return true;
  const std::string key = CurrentKey();
  const bool sniper = IsSniper();
  int counted = 0;
  const TScoresTable::Records& records = game->m_Scores.GetRecords();
  for (auto it = records.rbegin(); it != records.rend() && counted < kRows; ++it) {
    if (it->second.m_TableId != key) continue;
    ++counted;
    if (top10::shown_score(it->first, sniper) > 0) return false;
  }
  return true;
}

void ATop10Wnd::BuildContents() {
  // The strings these pointed at are gone with the last list.
  m_PlayString = m_PublishString = m_ClearString = nullptr;
  ForgetRows();
  dialog_strings::add_title(*this, kTitleX, kTitleY, "Top 10");
  const int buttons_y = m_Height - kButtonsAboveBottom;
  m_PlayString = dialog_strings::add_button(*this, kPlayAloneX, buttons_y, "Play");
  // The base class knows the OK string by this member, so "Play" acts as the dialog's OK.
  m_OkString = m_PlayString;
  if (!IsTableEmpty()) {
    m_ClearString = dialog_strings::add_button(*this, kClearX, buttons_y, "Clear");
    m_PublishString = dialog_strings::add_button(*this, kPublishX, buttons_y, "Publish");
    // "Play" was placed for standing alone at 290 and moves to 350 to share the row with the other
    // two buttons.
    m_PlayString->MoveTo(kPlayX, buttons_y, dialog_strings::kDepth, true);
  }
  BuildRows();
  BuildSubtitle();
}

// The row must be 0 to 9, as it indexes both arrays unchecked.
void ATop10Wnd::AddRow(int row, const std::string& name, const std::string& score, int score_x) {
  const int y = kRowsY + kRowStep * row;
  m_NameTexts[static_cast<size_t>(row)] = dialog_strings::add_text(*this, CaptionFontClip, kNameX, y, name);
  m_ScoreTexts[static_cast<size_t>(row)] = dialog_strings::add_text(*this, CaptionFontClip, score_x, y, score);
}

void ATop10Wnd::BuildRows() {
  int row = 0;
  if (const AGameWnd* game = Game()) {
    const std::string key = CurrentKey();
    const bool sniper = IsSniper();
    const TScoresTable::Records& records = game->m_Scores.GetRecords();
    for (auto it = records.rbegin(); it != records.rend() && row < kRows; ++it) {
      // Skipping a record of another table leaves the row number alone, so the rows have no gaps.
      if (it->second.m_TableId != key) continue;
      AddRow(row++, it->second.m_Name, eight_columns(top10::shown_score(it->first, sniper)), kScoreX);
    }
  }
  // Placeholders fill what the records leave over. An unpadded Sniper table depends on this, as
  // does the screen without a game.
  for (; row < kRows; ++row) AddRow(row, "NOBODY", "       -", kNoScoreX);
}

// Built flying in at the left, then set down centred at once, in front.
void ATop10Wnd::BuildSubtitle() {
  const AGameWnd* game = Game();
  const std::string text =
      game != nullptr ? top10_screen::subtitle(game->m_Kind, game->m_Mode, game->m_Level) : std::string();
  AClipString* subtitle = dialog_strings::add_text(*this, CaptionFontClip, kSubtitleX, kSubtitleY, text);
  const double font_width = CaptionFontClip != nullptr ? CaptionFontClip->m_Width : 0;
  // The string has to exist before its width is known, hence the move after building. With a font
  // width of 20, a dialog of 780 and a subtitle of 400, x is 10 + 190 = 200.
  const int x = static_cast<int>(font_width * 0.5 + (m_Width - subtitle->m_Width) * 0.5);
  subtitle->MoveTo(x, kSubtitleY, kSubtitleDepth, false);
}

void ATop10Wnd::ClearTable() {
  AGameWnd* game = Game();
  if (game == nullptr) return;
  const std::string key = CurrentKey();
  game->m_Scores.EraseTable(key);
  // A cleared Sniper table stays without records, for the same reason that Activate does not pad
  // it.
  if (IsSniper()) return;
  const std::string filler = "USD\tNOBODY\t" + key + "\t0";
  for (int i = 0; i < kClearedFillerRecords; ++i) game->m_Scores.AddFromText(filler);
}

void ATop10Wnd::Publish() {
  if (const AGameWnd* game = Game()) {
    const std::string link = score_publish::publish_link(game->m_Scores, game->m_Kind, game->m_Mode, game->m_Level);
    // The link is empty when the table has no record; the dialog closes all the same.
    if (!link.empty()) ShellOpen(link.c_str());
  }
  Close(DialogResult::Ok);
}

void ATop10Wnd::OnOk() { Close(DialogResult::Ok); }

void ATop10Wnd::OnCancel() { Close(DialogResult::Cancel); }

// "Play" has no branch here: it is also m_OkString, which is left to the base class.
void ATop10Wnd::OnStringClicked(AClipString* s) {
  AFramedWnd::OnStringClicked(s);
  if (s == m_PublishString) {
    Publish();
  } else if (s == m_ClearString) {
    // Nothing is erased yet; the answer arrives in OnChildClosed.
    ShowClearTop10Wnd();
  }
}

void ATop10Wnd::OnChildClosed(OEngine* child, int result) {
  m_ClearString = nullptr;
  m_PublishString = nullptr;
  // Erased before the base class is called, so that the rows it has built again show the cleared
  // table. Another child or another result leaves the records as they are.
  if (child == ClearTop10Wnd && result == DialogResult::Ok) ClearTable();
  AFramedWnd::OnChildClosed(child, result);
}
