#pragma once

// The main menu, opened from the main screen's "Menu" text. Most entries
// ask for another screen: the menu makes way, that screen opens over it,
// and when that screen closes the menu closes too, with the same result,
// and hands the closed screen and its result on to the main screen as if it
// had been opened over the main screen directly (first the child, then the
// menu). The player therefore always comes back to the main screen, never
// to the menu. The other entries act on the running game and close the
// menu.

#include "app/framed_wnd.h"

class AClipString;

namespace menu {

// One entry: its text and place, and whether its hit rectangle is made 50
// pixels tall. A negative y counts up from the dialog's bottom.
struct Entry {
  const char* text;
  int x;
  int y;
  bool tall;
};

// "Replay" (only while the game keeps a finished game), "New Game", "Demo",
// "Help", "Top 10", "Pick Game", "Options", "Continue" (the OK string) and
// "Exit", in the order they are made.
inline constexpr Entry kReplay = {"Replay", 90, 320, true};
inline constexpr Entry kEntries[] = {
    {"New Game", 90, 160, false}, {"Demo", 70, 240, true},     {"Help", 450, 340, true},    {"Top 10", 450, 180, true},
    {"Pick Game", 70, 80, true},  {"Options", 470, 260, true}, {"Continue", 80, -80, true}, {"Exit", 610, -55, true},
};
inline constexpr int kTallHitHeight = 50;

}  // namespace menu

class AMenuWnd : public AFramedWnd {
 public:
  AMenuWnd(OWindow* window, int x, int y, int width, int height);

  void OnChildClosed(OEngine* child, int result) override;
  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;
  void OnStringClicked(AClipString* s) override;
  // A close caused by a screen opened over the menu passes that screen on
  // to the main screen first.
  void OnClosed() override;

  AClipString* m_NewGameString = nullptr;
  AClipString* m_DemoString = nullptr;
  AClipString* m_ReplayString = nullptr;  // null without a finished game
  AClipString* m_HelpString = nullptr;
  AClipString* m_Top10String = nullptr;
  AClipString* m_ExitString = nullptr;
  AClipString* m_OptionsString = nullptr;
  AClipString* m_ContinueString = nullptr;
  AClipString* m_PickGameString = nullptr;

  // The last screen that closed over the menu, and its result; kept until
  // the menu's own close hands them on.
  OEngine* m_ClosedChild = nullptr;
  int m_ClosedResult = 0;

 private:
  AClipString* AddEntry(const menu::Entry& entry);
  void NewGame();
  void Exit();
};
