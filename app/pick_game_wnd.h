#pragma once

// The pick-game dialog: the player chooses the game's kind and mode in two
// radio groups, then "Play" or watches a "Demo". The dialog starts nothing
// itself: it closes, asks for a new game when the choice differs from the
// running game, and leaves its two selections for the main screen, which
// starts the chosen game (and, after "Demo", the demo) when it hears of the
// close. A changed choice that would throw away a running game with a score
// while autosave is off is first put to the restart question, opened over
// this dialog.

#include "app/framed_wnd.h"
#include "app/main_wnd.h"

class AClipString;
class ARadioGroup;

namespace pick_game {

// What "Play" and "Demo" lead to.
struct Decision {
  bool request_new_game = false;  // NewGameRequested := 1
  bool ask_restart = false;       // the restart question, else a close with OK
};

// changed: a group's selection differs from what was preselected.
Decision decide(bool has_game, bool changed, int score, bool autosave);

}  // namespace pick_game

class APickGameWnd : public AFramedWnd, public main_screen::GameChoice {
 public:
  APickGameWnd(OWindow* window, int x, int y, int width, int height);
  ~APickGameWnd() override;

  OClipControl* OnLButtonUp(int x, int y) override;
  void OnChildClosed(OEngine* child, int result) override;
  void Activate(OEngine** slot) override;
  // The two groups, once; they live as long as the dialog.
  bool Prepare() override;
  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;
  void OnStringClicked(AClipString* s) override;

  int SelectedKind() const override;
  int SelectedMode() const override;

  AClipString* m_PlayString = nullptr;  // the OK string
  AClipString* m_DemoString = nullptr;
  int m_CurrentKind = 0;  // preselected at activation
  ARadioGroup* m_KindGroup = nullptr;
  ARadioGroup* m_ModeGroup = nullptr;

 private:
  // What "Play" and "Demo" share: the restart question, or the close.
  void PlayOrAsk();
  void SelectPreselected();
  void BuildLabels(const char* const (&names)[4], int box_x);
};
