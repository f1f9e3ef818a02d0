#pragma once

// A check box: a click toggles it; with six or more animations it has
// pressed and hovered looks of both states.

#include <cstdint>

#include "engine/image/bitmap.h"
#include "engine/screen/clip_control.h"

// Animations 2 to 5 are used only by check boxes that have six or more.
struct CheckBoxAnim {
  static constexpr int Unchecked = 0;
  static constexpr int Checked = 1;
  static constexpr int PressedUnchecked = 2;
  static constexpr int PressedChecked = 3;
  static constexpr int HoverUnchecked = 4;
  static constexpr int HoverChecked = 5;
};

class OClipCheckBox : public OClipControl {
 public:
  OClipCheckBox();

  bool OnMouseMove(int x, int y, bool held) override;
  bool OnLButtonDown(int x, int y) override;
  bool OnLButtonUp(int x, int y) override;
  int OnKeyDown(int key, int shift) override;

  void Init();
  void Check();
  void Uncheck();

  uint8_t m_Checked = 0;
  OBitmap m_EmptyLayer;

 private:
  bool Inside(int x, int y) const { return InBox(x, y) && !MissesPrecisely(x, y); }
  bool HasStateLooks() const { return m_AnimCount >= 6; }
  int Plain() const { return m_Checked ? CheckBoxAnim::Checked : CheckBoxAnim::Unchecked; }
  int PressedLook() const { return m_Checked ? CheckBoxAnim::PressedChecked : CheckBoxAnim::PressedUnchecked; }
  int HoverLook() const { return m_Checked ? CheckBoxAnim::HoverChecked : CheckBoxAnim::HoverUnchecked; }
};
