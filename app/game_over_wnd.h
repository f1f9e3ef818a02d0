#pragma once

// The dialog the main screen opens when the player clicks after a game has
// ended. It shows the final score and whether it enters the Top-10 table of
// the game's kind, mode and level. A score that does gets a name field: OK
// stores the record, saves the game and opens the Top-10 screen over this
// dialog, which closes with that screen. Whatever happens, a new game
// starts once the main screen is back.
//
// Names reach the table only through the record helpers of game/tables
// (score_record.h): control bytes become blanks, the field is pre-filled
// with at most 50 characters and the record keeps 25.

#include <cstdint>
#include <string>

#include "app/framed_wnd.h"

class AClipString;
class OClipEdit;
class OWindow;
class TScoresTable;

namespace game_over {

// The stored score a new record of `key` must reach: that of the tenth
// record of the key when the table holds ten or more, else 0, so that any
// positive value enters a table with room in it.
int32_t entry_threshold(const TScoresTable& scores, const std::string& key);

// Whether a finished game's score enters the table: its stored form (in
// Sniper 10000000 - score) is positive and reaches the threshold, and a
// Sniper board was cleared.
bool qualifies(const TScoresTable& scores, const std::string& key, int32_t score, bool sniper, int game_state);

}  // namespace game_over

class AGameOverWnd : public AFramedWnd {
 public:
  // Where the name field stands and what it takes.
  static constexpr int kNameFieldY = 390;
  static constexpr int kNameFieldZ = -1;
  static constexpr int kNameTextColour = 0xFFFF00;
  static constexpr int kNameBackColour = 0x2066D8;
  static constexpr int kNamePointSize = 18;

  AGameOverWnd(OWindow* window, int x, int y, int width, int height);

  // Asks for the new game first: it starts as soon as the main screen ticks
  // again, whatever the dialog does.
  void Activate(OEngine** slot) override;
  void BuildContents() override;
  void OnOk() override;
  void OnCancel() override;
  // The Top-10 screen opened by OK has closed: this dialog closes with its
  // result.
  void OnChildClosed(OEngine* child, int result) override;

  AClipString* m_YourScoreString = nullptr;
  AClipString* m_ContinueString = nullptr;
  AClipString* m_ScoreString = nullptr;
  OClipEdit* m_NameEdit = nullptr;  // only while a qualifying score is shown
  AClipString* m_EnterNameString = nullptr;

 private:
  void BuildQualifying(int score);
  void BuildOther(int score);
  void MakeNameField();
  void RemoveNameField();
  // The text rebuilt flying in at the dialog's centre, at depth -100; a
  // title-font text moves by half that font's width more.
  void Centre(AClipString* text, int y, bool title_font);
  void StoreRecord(const std::string& field_text);
};
