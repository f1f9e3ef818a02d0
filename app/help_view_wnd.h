#pragma once

// The help screen: the help text "help.dat" (the program's mark-up, in a
// keyed file) in a file viewer with a clip scroll bar, two decoration clips
// around it, a check box that always stays checked, a web button that opens
// the maker's home page, and "Play!", which closes it. Made once, when the
// window is created; the viewer keeps its place between visits.

#include "app/framed_wnd.h"

class AClipString;
class AFileView;
class OClipButton;
class OClipCheckBox;

class AHelpViewWnd : public AFramedWnd {
 public:
  static constexpr int kScrollStep = 15;  // pixels a tick while an arrow is held

  // "clp/hlp5.clp" gives the viewer its width and frame: without it the
  // program ends (code 255). The other decorations may be missing.
  AHelpViewWnd(OWindow* window, int x, int y, int width, int height, AClipString* title = nullptr);
  ~AHelpViewWnd() override;

  // The viewer ticks and takes input along with the dialog; the arrow keys
  // reach it even while a string's press fades.
  void Tick(int elapsed) override;
  OClipControl* OnLButtonDown(int x, int y) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  int OnKeyDown(int key, int shift) override;
  int OnKeyUp(int key, int shift) override;
  void OnButtonClick(OClipControl* control) override;
  bool Prepare() override;
  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;

  AClipString* m_PlayString = nullptr;  // the OK string
  AFileView* m_FileView = nullptr;      // owned
  OClip* m_FrameSource = nullptr;       // until Prepare
  OClipButton* m_WebButton = nullptr;   // null without its picture
  OClipCheckBox* m_HelpBox = nullptr;   // null without its picture
};
