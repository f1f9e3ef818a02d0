#include "engine/screen/clip_check_box.h"

OClipCheckBox::OClipCheckBox() { Init(); }

// The second layer keeps the box among the clips that the dirty pass draws
// whole.
void OClipCheckBox::Init() {
  m_Checked = 0;
  m_Layers.push_back(&m_EmptyLayer);
}

void OClipCheckBox::Check() {
  m_Checked = 1;
  ResetToAnimation(CheckBoxAnim::Checked);
}

void OClipCheckBox::Uncheck() {
  m_Checked = 0;
  ResetToAnimation(CheckBoxAnim::Unchecked);
}

bool OClipCheckBox::OnMouseMove(int x, int y, bool held) {
  if (!Inside(x, y)) {
    ShowAnimation(Plain());
    return false;
  }
  if (!HasStateLooks()) {
    ShowAnimation(Plain());
  } else if (!held) {
    ShowAnimation(HoverLook());
  }
  return true;
}

bool OClipCheckBox::OnLButtonDown(int x, int y) {
  if (!Inside(x, y)) {
    ShowAnimation(Plain());
    return false;
  }
  ShowAnimation(HasStateLooks() ? PressedLook() : Plain());
  return true;
}

// A release inside toggles whether or not the press began on the box.
bool OClipCheckBox::OnLButtonUp(int x, int y) {
  if (!Inside(x, y)) {
    ShowAnimation(Plain());
    return false;
  }
  m_Checked = !m_Checked;
  ShowAnimation(HasStateLooks() ? PressedLook() : Plain());
  return true;
}

int OClipCheckBox::OnKeyDown(int /*key*/, int /*shift*/) {
  if (m_Checked) {
    Uncheck();
  } else {
    Check();
  }
  return 0;
}
