/*
 * Builds a scrolling text panel out of clips and turns input into one scroll position, a line
 * index or a pixel offset. Arrow keys and buttons only set a direction, which Tick turns into
 * steps; paging calls ScrollTo at once, and a drag is followed from Tick until the button is
 * released. ScrollTo limits the position, places the thumb and redraws the text. The thumb's place
 * is derived from the position, except during a drag, when the position is derived from the thumb.
 */
#include "widgets/text_box.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/window/window.h"
#include "plat/window.h"
#include "widgets/owner_lists.h"

namespace {

// Clicks this far right of the thumb still page the text.
constexpr int kTrackClickSlack = 20;

// Drops the fraction towards zero (-3.9 gives -3). The bounds come before the cast because
// converting a double outside the int range is undefined; two such results still add up inside an
// int.
int truncated(double value) { return static_cast<int>(std::clamp(std::trunc(value), -1e9, 1e9)); }

// Positions are added in 64 bits and saturated here, so a step past INT_MAX stays at INT_MAX
// instead of wrapping to a negative position that ScrollTo would turn into 0.
int to_int(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// The template argument, not the source, decides the type of the copy. The caller owns it; the box
// deletes its copies in the destructor.
template <class Clip>
Clip* copy_of(const OClip* source) {
  auto* clip = new Clip;
  clip->CopyFrom(source);
  return clip;
}

}  // namespace

ATextBox::ATextBox(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down,
                   const OClip* thumb, const OClip* track, const OClip* frame, const std::string& text,
                   const TextStyle* style, TextAlign align, bool shadow, int shadowColour, int marginTop,
                   int marginLeft, int marginBottom, int marginRight, bool trackBetweenButtons)
    : m_Owner(owner),
      m_X(x),
      m_Y(y),
      m_Z(z),
      m_Width(width),
      m_MarginTop(marginTop),
      m_MarginLeft(marginLeft),
      m_MarginBottom(marginBottom),
      m_MarginRight(marginRight) {
  m_Track = copy_of<OClip>(track);
  m_UpButton = copy_of<OClipButton>(up);
  m_DownButton = copy_of<OClipButton>(down);
  m_Thumb = copy_of<OClipButton>(thumb);

  const int track_x = x + width - m_Track->m_Width - 1;
  m_Track->m_X = track_x;
  m_Track->m_Z = z + 1;
  for (OClip* centred : {static_cast<OClip*>(m_UpButton), static_cast<OClip*>(m_DownButton),
                         static_cast<OClip*>(m_Thumb)}) {
    centred->m_X = track_x + (m_Track->m_Width - centred->m_Width) / 2;
    centred->m_Z = z - 1;
  }
  // With buttons 16 high and a track of 100, the first layout puts the down button at y + 116 and
  // makes the box 132 high. The second lays the buttons over the track's ends: down button at y +
  // 84, box 100 high.
  if (trackBetweenButtons) {
    m_Track->m_Y = y + m_UpButton->m_Height;
    m_DownButton->m_Y = m_Track->m_Y + m_Track->m_Height;
    m_Height = m_UpButton->m_Height + m_Track->m_Height + m_DownButton->m_Height;
  } else {
    m_Track->m_Y = y;
    m_DownButton->m_Y = m_Track->m_Y + m_Track->m_Height - m_DownButton->m_Height;
    m_Height = m_Track->m_Height;
  }
  m_UpButton->m_Y = y;
  // ThumbTop and the text's height below read the up button's place and m_Height, so both must be
  // set by now.
  m_Thumb->m_Y = ThumbTop();

  if (frame) {
    m_Frame = copy_of<OClip>(frame);
    m_Frame->m_X = x;
    m_Frame->m_Y = y;
    m_Frame->m_Z = z;
  }

  const TextStyle text_style = style ? *style : scroll_text::default_style();
  m_Text = new AScrollText(&text_style, x + marginLeft, y + marginTop,
                           width - m_Track->m_Width - marginLeft - marginRight,
                           m_Height - marginTop - marginBottom, "", align, shadow, shadowColour);
  m_Text->m_Z = z - 1;
  m_Text->m_Shadow = shadow;
  // The style has to be in place before the parse, because new words take it; parsing draws
  // nothing, so the render follows.
  m_Text->SetTextStyle(text_style, shadowColour);
  m_Text->ParseMarkup(text, align, false);
  m_Text->RenderLines(0, false);

  m_ScrollPos = 0;
  m_Dragging = false;
  m_Direction = ScrollDirection::None;
  m_PixelScroll = false;

  if (m_Owner) {
    m_Owner->AddClip(m_Track);
    m_Owner->AddControl(m_UpButton);
    m_Owner->AddControl(m_DownButton);
    m_Owner->AddClip(m_Text);
    m_Owner->AddControl(m_Thumb);
    if (m_Frame) m_Owner->AddClip(m_Frame);
    m_Owner->SortByZ();
  }
  m_ScrollStep = 5;
}

ATextBox::~ATextBox() {
  owner_lists::remove_and_delete(m_Owner, m_Track);
  owner_lists::remove_and_delete(m_Owner, m_UpButton);
  owner_lists::remove_and_delete(m_Owner, m_DownButton);
  owner_lists::remove_and_delete(m_Owner, m_Text);
  owner_lists::remove_and_delete(m_Owner, m_Thumb);
  owner_lists::remove_and_delete(m_Owner, m_Frame);
}

int ATextBox::ThumbTop() const { return truncated(m_UpButton->m_Y + m_UpButton->m_Height); }

// With the up button ending at 16, the down button at 116 and a thumb 20 high, the travel is 80.
// It is zero or negative when the thumb does not fit between the buttons.
int ATextBox::ThumbTravel() const { return truncated(m_DownButton->m_Y - ThumbTop() - m_Thumb->m_Height); }

int ATextBox::ThumbBottomLimit() const { return truncated(m_DownButton->m_Y) - m_Thumb->m_Height; }

// A text 500 pixels high in a visible height of 200 gives 300; a shorter text gives a negative
// range in pixel mode, so callers limit it.
int64_t ATextBox::Range(int from) const {
  if (m_PixelScroll) return int64_t{m_Text->TotalHeight()} - m_Text->m_Height;
  return static_cast<int64_t>(m_Text->m_Lines.size()) - m_Text->LinesThatFit(from);
}

int64_t ATextBox::LastPosition() const {
  const int64_t last = Range(0);
  return m_PixelScroll ? std::max<int64_t>(last, 0) : last;
}

int ATextBox::Page() const { return m_PixelScroll ? m_Text->m_Height : m_Text->LinesThatFit(m_ScrollPos); }

// A thumb with no room to move stays at the top; the arrows, keys and
// paging still scroll the text.
void ATextBox::PlaceThumb(double ratio) {
  const int travel = ThumbTravel();
  m_Thumb->m_Y = ThumbTop() + (travel > 0 ? truncated(travel * ratio) : 0);
  m_Thumb->m_Z = m_Z - 2;
}

double ATextBox::ThumbRatio() const {
  const int travel = ThumbTravel();
  if (travel <= 0) return 0;
  return (truncated(m_Thumb->m_Y) - ThumbTop()) / static_cast<double>(travel);
}

// Gives the mouse position relative to the owner screen, the coordinates the clips are compared
// in. Without an owner or window it returns false and leaves x and y untouched.
bool ATextBox::Pointer(int& x, int& y) const {
  if (!m_Owner || !m_Owner->m_Window) return false;
  x = y = 0;
  m_Owner->m_Window->GetMousePosition(x, y);
  x -= m_Owner->m_X;
  y -= m_Owner->m_Y;
  return true;
}

void ATextBox::ScrollTo(int position) {
  int64_t p = std::max(position, 0);
  const int64_t last = Range(0);
  p = std::min(p, m_PixelScroll ? std::max<int64_t>(last, 0) : last);
  m_ScrollPos = to_int(p);
  // With nothing to scroll, dividing by 1 gives ratio 0. Otherwise, position 5 of 20 gives 0.25,
  // which puts the thumb 20 pixels down a travel of 80.
  const int64_t d = last == 0 ? 1 : last;
  PlaceThumb(static_cast<double>(p) / static_cast<double>(d));
  m_Text->ClearCanvas();
  m_Text->RenderLines(m_ScrollPos, m_PixelScroll);
}

void ATextBox::SetText(const std::string& text, TextAlign align, const TextStyle& style, bool shadow,
                       int shadowColour) {
  m_Text->DeleteLines();
  m_Text->SetTextStyle(style, shadowColour);
  m_Text->m_Shadow = shadow;
  m_Text->ParseMarkup(text, align, false);
  ScrollTo(0);
}

void ATextBox::Tick(int /*elapsed*/) {
  if (m_Dragging) {
    FollowPointer();
  } else {
    // Placing the thumb again on every tick also settles it after a drag, since OnLButtonUp leaves
    // it where it was dropped.
    int64_t d = Range(m_ScrollPos);
    if (d == 0) d = 1;
    PlaceThumb(m_ScrollPos / static_cast<double>(d));
  }
  if (m_Direction == ScrollDirection::Up) {
    ScrollTo(to_int(int64_t{m_ScrollPos} - m_ScrollStep));
  } else if (m_Direction == ScrollDirection::Down) {
    ScrollTo(to_int(int64_t{m_ScrollPos} + m_ScrollStep));
  }
}

// While dragging, the thumb follows the pointer only inside a band around
// the scroll bar; outside it the thumb stays until the button is released.
void ATextBox::FollowPointer() {
  int px = 0, py = 0;
  if (!Pointer(px, py)) return;
  const int thumb_x = truncated(m_Thumb->m_X);
  // For a box 300 wide with a thumb 16 wide at x 280, the band runs from 130 to 312.
  if (px < thumb_x - m_Width / 2 || px > thumb_x + 2 * m_Thumb->m_Width) return;
  const int top = ThumbTop();
  // The thumb's top edge goes to the pointer. Without travel the bottom limit is not below the
  // top, so limiting by it could lift the thumb over the up button.
  m_Thumb->m_Y = ThumbTravel() > 0 ? std::min(std::max(py, top), ThumbBottomLimit()) : top;
  m_Thumb->m_Z = m_Z - 2;
  const int64_t position = static_cast<int64_t>(std::trunc(static_cast<double>(Range(m_ScrollPos)) * ThumbRatio()));
  // A thumb 30 pixels down a travel of 80, with a range of 20, gives 7.5, cut to 7. Small moves
  // that stay on the same position skip the redraw.
  if (position != m_ScrollPos) ScrollTo(to_int(position));
}

void ATextBox::OnKeyDown(int key, int /*shift*/) {
  switch (key) {
    case plat::vk::Up:
      m_Direction = ScrollDirection::Up;
      break;
    case plat::vk::Down:
      m_Direction = ScrollDirection::Down;
      break;
    case plat::vk::Next:
      ScrollTo(to_int(int64_t{m_ScrollPos} + Page()));
      break;
    case plat::vk::Prior:
      ScrollTo(to_int(int64_t{m_ScrollPos} - Page()));
      break;
    default:
      break;
  }
}

// Releasing any key stops the scrolling, even one started by an arrow button.
void ATextBox::OnKeyUp(int /*key*/, int /*shift*/) { m_Direction = ScrollDirection::None; }

void ATextBox::OnLButtonDown(OClipControl* control) {
  // Handled first, so that pressing the thumb starts a drag and is never taken for a paging click
  // on the track.
  if (control == m_Thumb) {
    m_Dragging = true;
    return;
  }
  int px = 0, py = 0;
  const bool pointer = Pointer(px, py);
  if (control == m_DownButton) {
    m_Direction = ScrollDirection::Down;
  } else if (control == m_UpButton) {
    m_Direction = ScrollDirection::Up;
  } else if (pointer) {
    const int thumb_x = truncated(m_Thumb->m_X);
    const bool in_column = px >= thumb_x && px <= thumb_x + m_Thumb->m_Width + kTrackClickSlack;
    const bool in_range = py >= ThumbTop() && py < truncated(m_DownButton->m_Y);
    if (in_column && in_range) {
      // A click below the thumb's top edge pages down, any other pages up. The page is widened to
      // 64 bits before it is negated and added.
      const int64_t page = py > truncated(m_Thumb->m_Y) ? Page() : -int64_t{Page()};
      ScrollTo(to_int(m_ScrollPos + page));
    }
  }
}

// The released thumb's place gives the position, limited as ScrollTo
// limits it.
void ATextBox::OnLButtonUp() {
  if (m_Dragging) {
    // The ratio and range are read before m_ScrollPos changes, because in line mode the range
    // depends on the current line.
    const double ratio = ThumbRatio();
    int64_t position = static_cast<int64_t>(std::trunc(static_cast<double>(Range(m_ScrollPos)) * ratio));
    position = std::clamp<int64_t>(position, 0, std::max<int64_t>(LastPosition(), 0));
    m_ScrollPos = to_int(position);
    m_Dragging = false;
    m_Text->ClearCanvas();
    m_Text->RenderLines(m_ScrollPos, m_PixelScroll);
    if (m_Owner) m_Owner->RedrawAll();
  }
  m_Direction = ScrollDirection::None;
}

void ATextBox::OnButtonClick(OClipControl* /*control*/) {}
