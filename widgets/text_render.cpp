// Drawing the laid-out lines onto the canvas, from a line index or from a
// pixel offset into the text. Positions are summed in 64 bits: a clipped
// paragraph or a long text may run far past the int range, and only the
// part on the canvas is drawn.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "widgets/scroll_text.h"
#include "widgets/text_measure.h"

namespace {

constexpr int kTabBlanks = 5;

// Far outside every canvas, yet sums with a canvas's size stay inside int.
int to_coordinate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2)); }

int64_t placement_offset(PicturePlacement placement, int64_t room) {
  switch (placement) {
    case PicturePlacement::Down:
      return room;
    case PicturePlacement::Center:
      return room / 2;
    case PicturePlacement::Up:
      break;
  }
  return 0;
}

int64_t line_start(const AScrollString& line, int64_t width) {
  int64_t x = 0;
  if (line.m_Align == TextAlign::Right || line.m_Align == TextAlign::RightClip) {
    x = std::max<int64_t>(width - line.m_Width, 0);
  } else if (line.m_Align == TextAlign::Center) {
    x = (width - line.m_Width) / 2;
  }
  return x + line.m_Indent;
}

class LineRenderer {
 public:
  explicit LineRenderer(AScrollText& text) : t_(text), canvas_(*text.m_Canvas) {}

  void Draw(const AScrollString& line, int64_t y) {
    int64_t x = line_start(line, t_.m_Width);
    for (const auto& word : line.m_Words) {
      if (word->m_Text == "\t") {
        x += int64_t{kTabBlanks} * text_measure::blank(canvas_, word->m_Style).width;
        continue;
      }
      if (word->m_Text == "\n") break;
      if (word->m_Kind == WordKind::Picture) {
        DrawPicture(line, *word, x, y);
      } else {
        DrawWord(line, *word, x, y);
      }
      x += word->m_Width;
      if (word->m_Width != 0) x += line.m_Gap;
    }
  }

 private:
  void DrawPicture(const AScrollString& line, const AScrollWord& word, int64_t x, int64_t y) {
    const auto found = t_.m_Pictures.find(word.m_Text);
    if (found == t_.m_Pictures.end()) return;
    const OBitmap* picture = found->second;
    const int64_t dy =
        line.m_PlacePictures ? placement_offset(line.m_Placement, int64_t{line.m_Height} - picture->Height()) : 0;
    canvas_.Blit(picture, to_coordinate(x), to_coordinate(y + dy));
  }

  void DrawWord(const AScrollString& line, const AScrollWord& word, int64_t x, int64_t y) {
    const text_measure::Extent e = text_measure::measure(canvas_, word.m_Style, word.m_Text);
    const int64_t dy =
        line.m_PlacePictures ? 0 : placement_offset(line.m_Placement, int64_t{line.m_Height} - e.height);
    if (!word.m_Shadow) {
      canvas_.DrawText(word.m_Text.c_str(), to_coordinate(x), to_coordinate(y + dy));
      return;
    }
    CurrentTextStyle = word.m_ShadowStyle;
    canvas_.DrawText(word.m_Text.c_str(), to_coordinate(x + t_.m_ShadowOffsetX),
                     to_coordinate(y + t_.m_ShadowOffsetY + dy));
    DrawOverShadow(word, e, x, y + dy);
  }

  // The word goes over its shadow through a keyed copy, so that the word's
  // opaque cell does not hide the shadow. The copy is as large as the part
  // of it that lands on the canvas: a huge word costs no more than the
  // canvas, and the pixels are the same.
  void DrawOverShadow(const AScrollWord& word, const text_measure::Extent& e, int64_t x, int64_t y) {
    const int64_t full_width = int64_t{t_.m_ShadowOffsetX} + e.width + 2;
    const int64_t full_height = int64_t{t_.m_ShadowOffsetY} + e.height + 2;
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(x + full_width, canvas_.Width());
    const int64_t bottom = std::min<int64_t>(y + full_height, canvas_.Height());
    if (left >= right || top >= bottom) return;
    OBitmap copy;
    if (!copy.Create(static_cast<int>(right - left), static_cast<int>(bottom - top), t_.m_Style.m_BackColour)) {
      return;
    }
    CurrentTextStyle = word.m_Style;
    copy.DrawText(word.m_Text.c_str(), to_coordinate(x - left), to_coordinate(y - top));
    copy.SetColourKey(word.m_Style.m_BackColour);
    canvas_.Blit(&copy, static_cast<int>(left), static_cast<int>(top));
  }

  AScrollText& t_;
  OBitmap& canvas_;
};

}  // namespace

void AScrollText::RenderLines(int start, bool pixelMode) {
  ClearCanvas();
  m_Canvas->SetColourKey(m_Style.m_BackColour);
  const size_t count = m_Lines.size();
  size_t first = 0;
  int64_t y = 0;
  bool draw = count > 0;
  if (draw && pixelMode && start > 0) {
    int64_t sum = 0;
    size_t reached = 0;
    while (sum < start && reached < count) sum += int64_t{m_Lines[reached++]->m_Height} + m_LineSpacing;
    first = reached - 1;
    y = sum - (int64_t{m_Lines[first]->m_Height} + m_LineSpacing) - start;
  } else if (draw && !(pixelMode && start < 0)) {
    // Line mode below 0 draws from line 0.
    const int64_t s = std::max(start, 0);
    draw = s <= static_cast<int64_t>(count) - 1;
    first = static_cast<size_t>(s);
  }
  LineRenderer renderer(*this);
  for (size_t i = first; draw && i < count; ++i) {
    const AScrollString& line = *m_Lines[i];
    if (line.m_Words.empty()) break;
    renderer.Draw(line, y);
    y += int64_t{m_LineSpacing} + line.m_Height;
    if (y > m_Canvas->Height()) break;
  }
  m_Redraw.m_Drawn = 0;
}
