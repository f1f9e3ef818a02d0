#pragma once

// Clips that take mouse and key input from their screen. A control's look is
// its animation, always at frame 0: idle, hovered and pressed states are
// animations of the loaded container.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"

struct ButtonAnim {
  static constexpr int Normal = 0;
  static constexpr int Pressed = 1;
  static constexpr int Hover = 2;
};

// Animations 2 to 5 are used only by check boxes that have six or more.
struct CheckBoxAnim {
  static constexpr int Unchecked = 0;
  static constexpr int Checked = 1;
  static constexpr int PressedUnchecked = 2;
  static constexpr int PressedChecked = 3;
  static constexpr int HoverUnchecked = 4;
  static constexpr int HoverChecked = 5;
};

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
  uint8_t m_Unused = 0;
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

// A one-line text field in a system font. Layers: 0 the frame, 1 the text,
// 2 the caret while focused.
class OClipEdit : public OClipButton {
 public:
  static constexpr int kDefaultMaxLength = 255;
  static constexpr int kBlinkPeriod = 300;  // ms

  OClipEdit();

  bool Load(std::string_view path) override;
  void CopyFrom(const OClip* source, int extra = 0) override;
  void Tick(int elapsed) override;
  bool OnMouseMove(int x, int y, bool held) override;
  bool OnLButtonDown(int x, int y) override;
  int OnKeyDown(int key, int shift) override;
  void OnChar(int ch, int shift) override;
  void SetFocus(bool on) override;

  void Init();
  void RedrawText();
  void RedrawCaret();
  // Pixel width of the shown text up to the caret.
  int CaretOffset();

  std::string m_Text;
  int m_Caret = 0;
  int m_MaxLength = kDefaultMaxLength;  // below 1000
  int m_AreaLeft = 0;                   // the text area, in the clip's coordinates
  int m_AreaTop = 0;
  int m_AreaRight = 1;
  int m_AreaBottom = 1;
  TextStyle m_Style;
  OBitmap m_TextLayer;
  OBitmap m_CaretLayer;
  uint8_t m_CaretShown = 0;
  int m_Scroll = 0;                     // first character shown

  // One blink clock for every edit field.
  static int s_BlinkTimer;

 private:
  int AreaWidth() const { return m_AreaRight - m_AreaLeft; }
  void AreaFromClip();
  void AppendLayer(OBitmap* layer);
  bool HasLayer(const OBitmap* layer) const;
  // The scroll that shows the end of the text up to the caret.
  void ScrollToCaret();
  void Backspace();
  void Insert(int ch);
  uint8_t m_CaretLit = 1;  // the caret layer holds the text colour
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
