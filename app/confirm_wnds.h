#pragma once

// The three yes/no questions: quit the game (AExitWnd), start a new game
// over a running one (ARestartWnd), clear a Top-10 table (AClearTop10Wnd).
// "Yes" is the OK string (Enter) and closes with 0, "No" the Cancel string
// (Escape) and closes with 1. Each is made once when the window is created
// and builds its texts afresh on every activation.

#include "app/framed_wnd.h"

class AClipString;
class OWindow;

// Yes: the window closes at its next tick. Nobody reads the result.
class AExitWnd : public AFramedWnd {
 public:
  AExitWnd(OWindow* window, int x, int y, int width, int height);

  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;

  AClipString* m_YesString = nullptr;
  AClipString* m_NoString = nullptr;
};

// Yes asks for a new game, No withdraws any request for one (even one made
// before the question); the new game starts once the main screen is back.
// The screen underneath hears the answer as the result.
class ARestartWnd : public AFramedWnd {
 public:
  ARestartWnd(OWindow* window, int x, int y, int width, int height);

  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;

  AClipString* m_YesString = nullptr;
  AClipString* m_NoString = nullptr;
};

// The Top-10 screen underneath clears its table on Yes.
class AClearTop10Wnd : public AFramedWnd {
 public:
  AClearTop10Wnd(OWindow* window, int x, int y, int width, int height);

  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;

  AClipString* m_YesString = nullptr;
  AClipString* m_NoString = nullptr;
};
