#pragma once

// The Top-10 screen: the table of the running game's kind, mode and level,
// ten rows of name and score, and "Play" (close and play on), "Clear" (empty
// this table once the player confirms) and "Publish" (send the best score
// to the score service, score_publish.h). The table lives in the running
// game object and is saved with its save file; this screen reads it, pads
// it with filler records and erases one table of it.
//
// Sniper tables store 10000000 - score, so that fewer launches rank higher;
// the rows show the score again.

#include <array>
#include <string>

#include "app/framed_wnd.h"

class AClipString;
class AGameWnd;
class OWindow;

class ATop10Wnd : public AFramedWnd {
 public:
  static constexpr int kRows = 10;

  ATop10Wnd(OWindow* window, int x, int y, int width, int height);

  bool Prepare() override;
  // Pads the table with ten zero-score "NOBODY" records (none in Sniper)
  // before the texts are built.
  void Activate(OEngine** slot) override;
  void BuildContents() override;
  void OnOk() override;
  void OnCancel() override;
  // "Play" closes with 0, "Publish" publishes and closes with 0, "Clear"
  // asks first.
  void OnStringClicked(AClipString* s) override;
  // Back from the question: the table is cleared on Yes, and the rows are
  // built again either way.
  void OnChildClosed(OEngine* child, int result) override;

  // No record of the table's best ten has a positive score.
  bool IsTableEmpty() const;
  void BuildRows();
  // Erases the current table; outside Sniper eleven "NOBODY" fillers take
  // its place. It is saved with the game.
  void ClearTable();
  // Opens the link of the table's best record, when there is one, and
  // closes with 0.
  void Publish();

  AClipString* m_PlayString = nullptr;  // the OK string
  AClipString* m_PublishString = nullptr;
  AClipString* m_ClearString = nullptr;
  std::array<AClipString*, kRows> m_NameTexts{};
  std::array<AClipString*, kRows> m_ScoreTexts{};

 private:
  static AGameWnd* Game();
  // The main screen's "GameMode" setting names Sniper.
  static bool IsSniper();
  static std::string CurrentKey();
  void ForgetRows();
  void AddRow(int row, const std::string& name, const std::string& score, int score_x);
  void BuildSubtitle();
};

namespace top10_screen {

// The subtitle: kind, mode and level names joined; a value outside 0 to 3
// has an empty name.
std::string subtitle(int kind, int mode, int level);

}  // namespace top10_screen
