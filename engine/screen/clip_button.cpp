#include "engine/screen/clip_button.h"

bool OClipButton::Inside(int x, int y) const { return m_Visible && InBox(x, y) && !MissesPrecisely(x, y); }

void OClipButton::ShowPressed() {
  // Without a pressed look the button keeps the one it has.
  ResetToAnimation(m_AnimCount >= 2 ? ButtonAnim::Pressed : -1);
}

bool OClipButton::OnMouseMove(int x, int y, bool held) {
  if (!Inside(x, y)) {
    SetFocus(false);
    return false;
  }
  ShowAnimation(m_Pressed && held ? ButtonAnim::Pressed : ButtonAnim::Hover);
  return true;
}

bool OClipButton::OnLButtonDown(int x, int y) {
  if (!Inside(x, y)) {
    ResetToAnimation(-1);
    return false;
  }
  ShowPressed();
  m_Pressed = 1;
  return true;
}

bool OClipButton::OnLButtonUp(int x, int y) {
  // The control's own move handler decides both the look and what inside
  // means (an edit field has its own).
  return OnMouseMove(x, y, false);
}

void OClipButton::SetFocus(bool on) {
  if (!on) {
    ShowAnimation(ButtonAnim::Normal);
  } else if (!m_Focused) {
    ShowAnimation(ButtonAnim::Hover);
  }
}
