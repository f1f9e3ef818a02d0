/*
 * Turns keys, characters and presses into changes of a text, a caret index and a scroll index,
 * then rebuilds two bitmaps from them. Handlers change the indices first and call RedrawText and
 * RedrawCaret afterwards, since both read the new state. CaretOffset measures the text between
 * scroll and caret, and so drives both the scrolling and the caret's place. The caret's bitmap is
 * in the layer list only while the field has the focus.
 */
#include "engine/screen/clip_edit.h"

#include <algorithm>
#include <string>

#include "plat/window.h"

int OClipEdit::s_BlinkTimer = 0;

namespace {

constexpr int kCaretWidth = 2;
constexpr int kCaretDrop = 3;  // the caret starts this far below the area's top
constexpr int kBackspace = 8, kTab = 9, kEnter = 13;
constexpr int kFirstPrintable = 32, kLastPrintable = 127;

}  // namespace

OClipEdit::OClipEdit() : m_Style(CurrentTextStyle), m_TextLayer(1, 1), m_CaretLayer(1, 1) { Init(); }

void OClipEdit::Init() {
  m_CaretShown = 0;
  m_Caret = 0;
  m_Scroll = 0;
  m_MaxLength = kDefaultMaxLength;
  m_Text.clear();
  m_AreaLeft = m_AreaTop = 0;
  m_AreaRight = m_AreaBottom = 1;
  // Checked first, so that a repeated Init does not list the layer twice.
  if (!HasLayer(&m_TextLayer)) AppendLayer(&m_TextLayer);
}

bool OClipEdit::HasLayer(const OBitmap* layer) const {
  return std::find(m_Layers.begin(), m_Layers.end(), layer) != m_Layers.end();
}

void OClipEdit::AppendLayer(OBitmap* layer) {
  // Slot 0 belongs to the frame; a null holds it while nothing is loaded, so the text never lands
  // there.
  if (m_Layers.empty()) m_Layers.push_back(nullptr);
  m_Layers.push_back(layer);
}

void OClipEdit::AreaFromClip() {
  m_AreaRight = m_Width;
  m_AreaBottom = m_Height;
}

// Loading and copying start the layer list again from the frame alone.
bool OClipEdit::Load(std::string_view path) {
  const bool loaded = OClip::Load(path);
  AreaFromClip();
  if (!HasLayer(&m_TextLayer)) AppendLayer(&m_TextLayer);
  return loaded;
}

void OClipEdit::CopyFrom(const OClip* source, int extra) {
  OClip::CopyFrom(source, extra);
  if (!HasLayer(&m_TextLayer)) AppendLayer(&m_TextLayer);
  AreaFromClip();
}

void OClipEdit::SetFocus(bool on) {
  m_Focused = on ? 1 : 0;
  if (on) {
    if (!HasLayer(&m_CaretLayer)) AppendLayer(&m_CaretLayer);
    m_Caret = 0;
    m_Scroll = 0;
    m_CaretShown = 1;
    RedrawCaret();
    return;
  }
  // Only the last layer is popped, so the caret must still be on top here.
  if (m_CaretShown && !m_Layers.empty() && m_Layers.back() == &m_CaretLayer) {
    m_Layers.pop_back();
    // The caret's pixels go with the layer: the next dirty pass repaints.
    m_Redraw.m_Drawn = 0;
  }
  m_CaretShown = 0;
}

bool OClipEdit::OnMouseMove(int x, int y, bool held) {
  if (!held && m_Visible && InBox(x, y)) {
    // Hover is animation 2, so it takes at least three animations.
    if (m_AnimCount > 2) ShowAnimation(ButtonAnim::Hover);
    return true;
  }
  ShowAnimation(ButtonAnim::Normal);
  return false;
}

bool OClipEdit::OnLButtonDown(int x, int y) {
  if (!(m_Visible && InBox(x, y))) {
    SetFocus(false);
    ResetToAnimation(-1);
    return false;
  }
  // m_Pressed is left alone, unlike in OClipButton, so this press does not make the release a
  // click in OEngine::OnLButtonUp.
  SetFocus(true);
  ShowPressed();
  return true;
}

int OClipEdit::CaretOffset() {
  const int length = static_cast<int>(m_Text.size());
  // Clamped so that 0 <= from <= to <= length, which substr needs. Scroll 2 and caret 5 in
  // "abcdefg" measure "cde".
  const int from = std::clamp(m_Scroll, 0, length);
  const int to = std::clamp(m_Caret, from, length);
  const std::string shown = m_Text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  CurrentTextStyle = m_Style;
  int width = 0, height = 0;
  if (!m_TextLayer.MeasureText(shown.c_str(), width, height)) return 0;
  return width;
}

// A field narrower than its margins has a negative width that every offset
// exceeds: the search stops at the caret, where the shown part is empty.
void OClipEdit::ScrollToCaret() {
  // Searching from zero again lets the scroll shrink as well as grow, as after a Backspace.
  m_Scroll = 0;
  while (m_Scroll < m_Caret && CaretOffset() > AreaWidth()) ++m_Scroll;
  if (m_Scroll > 0) --m_Scroll;
}

int OClipEdit::OnKeyDown(int key, int /*shift*/) {
  const int length = static_cast<int>(m_Text.size());
  switch (key) {
    case plat::vk::Left:
      if (m_Caret <= 0) break;
      // The caret stands at the first shown character, so the text must move with it: caret and
      // scroll both go from 5 to 4.
      if (m_Caret == m_Scroll) {
        --m_Scroll;
        RedrawText();
      }
      --m_Caret;
      RedrawCaret();
      break;
    case plat::vk::Right:
      if (m_Caret >= length) break;
      if (CaretOffset() > AreaWidth()) {
        ++m_Scroll;
        RedrawText();
      }
      ++m_Caret;
      RedrawCaret();
      break;
    case plat::vk::Delete:
      if (m_Caret >= length) break;
      // The caret needs no redraw, because the text before it is unchanged.
      m_Text.erase(static_cast<size_t>(m_Caret), 1);
      RedrawText();
      break;
    case plat::vk::Home:
      m_Caret = 0;
      m_Scroll = 0;
      RedrawText();
      RedrawCaret();
      break;
    case plat::vk::End:
      // The caret may stand one past the last character, where Insert appends.
      m_Caret = length;
      ScrollToCaret();
      RedrawText();
      RedrawCaret();
      break;
    default:
      break;
  }
  return 0;
}

void OClipEdit::Backspace() {
  if (m_Text.empty() || m_Caret <= 0) return;
  m_Text.erase(static_cast<size_t>(m_Caret - 1), 1);
  --m_Caret;
  ScrollToCaret();
  RedrawText();
  RedrawCaret();
}

void OClipEdit::Insert(int ch) {
  if (ch < kFirstPrintable || ch > kLastPrintable) return;
  if (static_cast<int>(m_Text.size()) >= m_MaxLength) return;
  m_Text.insert(static_cast<size_t>(m_Caret), 1, static_cast<char>(ch));
  ++m_Caret;
  if (CaretOffset() > AreaWidth()) ++m_Scroll;
}

void OClipEdit::OnChar(int ch, int /*shift*/) {
  // Only the low byte counts: -1 becomes 255, which Insert refuses.
  ch &= 0xFF;
  if (ch == kBackspace) {
    Backspace();
  } else if (ch != kTab && ch != kEnter) {
    Insert(ch);
  }
  RedrawText();
  RedrawCaret();
}

void OClipEdit::RedrawText() {
  m_TextLayer.m_OffsetX = m_AreaLeft;
  m_TextLayer.m_OffsetY = m_AreaTop;
  // At least one pixel each way, even when the area is empty or its edges are reversed.
  m_TextLayer.Create(std::max(AreaWidth(), 1), std::max(m_AreaBottom - m_AreaTop, 1), m_Style.m_BackColour);
  CurrentTextStyle = m_Style;
  // Capped at the text's size, where the pointer reaches the terminator and an empty string is
  // drawn.
  const size_t from = std::min(static_cast<size_t>(std::max(m_Scroll, 0)), m_Text.size());
  m_TextLayer.DrawText(m_Text.c_str() + from, 0, 0);
  m_TextLayer.SetColourKey(m_Style.m_BackColour);
  m_Redraw.m_Drawn = 0;
}

void OClipEdit::RedrawCaret() {
  m_CaretLayer.Create(kCaretWidth, std::max(m_Style.m_PointSize, 1), m_Style.m_TextColour);
  // Each redraw starts in the lit phase, so the caret is visible right after a key.
  m_CaretLit = 1;
  m_CaretLayer.SetColourKey(m_Style.m_BackColour);
  m_CaretLayer.m_OffsetX = m_AreaLeft + (m_Text.empty() ? 0 : CaretOffset());
  m_CaretLayer.m_OffsetY = m_AreaTop + kCaretDrop;
  m_Redraw.m_Drawn = 0;
}

// An edit neither animates nor expires: its tick only blinks the caret.
void OClipEdit::Tick(int elapsed) {
  s_BlinkTimer += std::max(elapsed, 0);
  // The period must be exceeded: from zero, steps of 100 ms add up to 300 without a change, and
  // the fourth flips the caret.
  if (s_BlinkTimer <= kBlinkPeriod) return;
  s_BlinkTimer = 0;
  m_CaretLit = !m_CaretLit;
  // The back colour is also the caret layer's colour key, so the unlit caret turns transparent
  // while its layer stays listed.
  m_CaretLayer.m_FillColour = m_CaretLit ? m_Style.m_TextColour : m_Style.m_BackColour;
  m_CaretLayer.Fill();
  m_Redraw.m_Drawn = 0;
}
