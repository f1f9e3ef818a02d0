#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"
#include "engine/screen/clip_button.h"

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
