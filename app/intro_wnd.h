#pragma once

// The splash shown while the program starts: a picture with a line of
// version text under it, in a 400 x 400 window in the middle of the
// desktop. It closes after seven seconds, or at once on a click or a key,
// and hands the window to the main screen.

#include "engine/screen/engine.h"

class OClip;
class OClipControl;
class OWindow;

class AIntroWnd : public OEngine {
 public:
  static constexpr unsigned kShowMs = 7000;
  static constexpr int kPictureKey = 0x004129;

  // Without its picture the program cannot start: the error box says so
  // and the process ends (exit code 255).
  AIntroWnd(OWindow* window, int x, int y, int width, int height);
  ~AIntroWnd() override;

  void Tick(int elapsed) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  int OnKeyDown(int key, int shift) override;
  void Activate(OEngine** slot) override;
  // Hands over: the window takes the main screen's size, centred on the
  // desktop, and the main screen becomes current.
  void Close(int result) override;

  bool Start() { return true; }

  unsigned m_Elapsed = 0;  // ms of ticks since activation
  OClip* m_Picture = nullptr;  // null when the picture holds no frame

 private:
  void AddVersionLine();
};
