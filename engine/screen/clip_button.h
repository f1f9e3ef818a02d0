#pragma once

// A push button: hovered, pressed and idle looks, a click on release inside.

#include "engine/screen/clip_control.h"

struct ButtonAnim {
  static constexpr int Normal = 0;
  static constexpr int Pressed = 1;
  static constexpr int Hover = 2;
};

class OClipButton : public OClipControl {
 public:
  OClipButton() = default;

  bool OnMouseMove(int x, int y, bool held) override;
  bool OnLButtonDown(int x, int y) override;
  bool OnLButtonUp(int x, int y) override;
  int OnKeyDown(int /*key*/, int /*shift*/) override { return 0; }
  // Moves the look only: the focused flag is left alone.
  void SetFocus(bool on) override;

 protected:
  bool Inside(int x, int y) const;
  void ShowPressed();
};
