#pragma once

// Clips that take mouse and key input from their screen. A control's look is
// its animation, always at frame 0: idle, hovered and pressed states are
// animations of the loaded container. The controls themselves: OClipButton
// (clip_button.h), OClipEdit (clip_edit.h), OClipCheckBox
// (clip_check_box.h).

#include <cstdint>

#include "engine/clip/clip.h"

class OClipControl : public OClip {
 public:
  OClipControl();

  // Points are in the screen's coordinates.
  virtual bool OnMouseMove(int /*x*/, int /*y*/, bool /*held*/) { return false; }
  virtual bool OnLButtonDown(int /*x*/, int /*y*/) { return false; }
  virtual bool OnLButtonUp(int /*x*/, int /*y*/) { return false; }
  virtual int OnKeyDown(int /*key*/, int /*shift*/) { return 0; }
  virtual void OnChar(int /*ch*/, int /*shift*/) {}
  virtual void SetFocus(bool /*on*/) {}

  void ClearState();
  // Outside layer 0, or on a pixel of its colour key.
  bool IsTransparentAt(int x, int y) const;

  uint8_t m_Pressed = 0;     // a press started inside; its release is a click
  uint8_t m_Focused = 0;     // keys and characters come here
  uint8_t m_PreciseHit = 0;  // colour-key pixels do not count as inside

 protected:
  // The clip's box, one pixel wider and taller than the clip (both ends in).
  bool InBox(int x, int y) const;
  bool MissesPrecisely(int x, int y) const { return m_PreciseHit && IsTransparentAt(x, y); }
  // Frame 0 of the animation, switched only when the control shows another
  // one, so that a control that animates is not restarted by every move.
  void ShowAnimation(int animation);
  // Frame 0 of the animation, always.
  void ResetToAnimation(int animation);
  int AnimationShownFor(int animation) const;
};
