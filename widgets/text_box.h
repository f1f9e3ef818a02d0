#pragma once

// A mark-up text with a vertical scroll bar made of clips: an up button, a
// down button and a thumb over a track, and an optional frame. The box is
// not a screen: its clips live on the owner screen, which hands it its
// tick, keys and mouse events. It scrolls by whole lines, or by pixels.

#include <cstdint>
#include <string>

#include "engine/clip/clip.h"
#include "engine/image/text_style.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_control.h"
#include "engine/screen/engine.h"
#include "widgets/scroll_text.h"

// The arrow held, by button or key.
enum class ScrollDirection : int32_t { None = 0, Up = 1, Down = 2 };

class ATextBox {
 public:
  // The source clips stay the caller's; the box makes its own copies. The
  // style is required.
  ATextBox(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down, const OClip* thumb,
           const OClip* track, const OClip* frame, const std::string& text, const TextStyle* style,
           TextAlign align, bool shadow, int shadowColour, int marginTop, int marginLeft, int marginBottom,
           int marginRight, bool trackBetweenButtons);
  virtual ~ATextBox();
  ATextBox(const ATextBox&) = delete;
  ATextBox& operator=(const ATextBox&) = delete;

  // The elapsed time is not used: an arrow scrolls a step every tick.
  virtual void Tick(int elapsed);
  virtual void OnKeyDown(int key, int shift);
  virtual void OnKeyUp(int key, int shift);
  // The control the owner's button-down reported, or null.
  virtual void OnLButtonDown(OClipControl* control);
  virtual void OnLButtonUp();
  virtual void OnButtonClick(OClipControl* control);

  void SetText(const std::string& text, TextAlign align, const TextStyle& style, bool shadow, int shadowColour);
  void ScrollTo(int position);

  bool m_Dragging = false;
  int m_ScrollPos = 0;  // first line shown, or pixel offset
  OEngine* m_Owner = nullptr;
  ScrollDirection m_Direction = ScrollDirection::None;
  int m_X = 0;
  int m_Y = 0;
  int m_Z = 0;
  int m_Width = 0;   // scroll bar included
  int m_Height = 0;  // the scroll bar's
  int m_MarginTop = 0;
  int m_MarginLeft = 0;
  int m_MarginBottom = 0;
  int m_MarginRight = 0;  // from the scroll bar
  bool m_PixelScroll = false;
  int m_ScrollStep = 5;  // lines or pixels a tick while an arrow is held
  OClipButton* m_UpButton = nullptr;
  OClipButton* m_DownButton = nullptr;
  OClipButton* m_Thumb = nullptr;
  OClip* m_Frame = nullptr;
  OClip* m_Track = nullptr;
  AScrollText* m_Text = nullptr;

 private:
  // The thumb's highest position, and how far it can move below it.
  int ThumbTop() const;
  int ThumbTravel() const;
  int ThumbBottomLimit() const;
  // How far the text can scroll from where it is: lines that do not fit
  // from the current line, or pixels beyond the visible part.
  int64_t Range(int from) const;
  // The last position ScrollTo allows.
  int64_t LastPosition() const;
  // A page: the visible height, or the lines that fit from the current one.
  int Page() const;
  void PlaceThumb(double ratio);
  // Where the thumb stands as a part of its travel; 0 when it cannot move.
  double ThumbRatio() const;
  bool Pointer(int& x, int& y) const;
  void FollowPointer();
};
