/*
 * Keeps a text sprite's canvas, styles, laid-out lines and pictures, and lays out text one
 * character at a time when the parser hands it over. Both layouts measure on the canvas and store
 * finished lines in m_Lines, so the constructor creates the canvas before it parses and renders.
 * Pictures loaded by mark-up belong to m_OwnedPictures; the other picture tables only point to
 * them and must be emptied together with it.
 */
#include "widgets/scroll_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "widgets/text_measure.h"

// Only A to Z change and the length stays, so positions in the copy hold for the original too: the
// parser matches tags on the copy and cuts names from the original.
std::string LowerCopy(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace scroll_text {

TextStyle default_style() {
  TextStyle style;
  style.m_TextColour = 0x004129;
  style.m_BackColour = 0xFFFFFF;
  style.m_Flags = TextStyle::Bold;
  style.m_CharSet = 1;
  style.m_PointSize = 16;
  text_style::set_face_name(style, "Arial");
  return style;
}

// Callers add up in 64 bits and clamp only here, so a huge sum gives INT_MAX rather than a
// negative size.
int saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace scroll_text

namespace {

TextStyle with_text_colour(TextStyle style, int colour) {
  style.m_TextColour = colour;
  return style;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_Style must stay declared
// before m_ShadowStyle, which reads it.
AScrollWord::AScrollWord()
    : m_Style(scroll_text::default_style()), m_ShadowStyle(with_text_colour(m_Style, m_Style.m_BackColour)) {}

AScrollString::~AScrollString() = default;

void AScrollString::Set(int width, int height, TextAlign align, bool last, PicturePlacement placement,
                        bool placePictures, int indent, bool first, int gap) {
  m_Width = width;
  m_Height = height;
  m_Align = align;
  m_LastInParagraph = last;
  m_Placement = placement;
  m_PlacePictures = placePictures;
  m_Indent = indent;
  m_FirstInParagraph = first;
  m_Gap = gap;
}

AScrollText::AScrollText(const TextStyle* style, int x, int y, int width, int height, const std::string& text,
                         TextAlign align, bool shadow, int shadowColour)
    : OClip(nullptr) {
  m_Stopped = 1;
  m_Style = style ? *style : scroll_text::default_style();
  m_X = x;
  m_Y = y;
  m_Width = width;
  m_Height = height;
  m_ShadowStyle = with_text_colour(m_Style, shadowColour);
  m_Canvas = new OBitmap;
  m_Canvas->Create(width, height, m_Style.m_BackColour);
  CurrentTextStyle = m_Style;
  AddFrame(m_Canvas);
  m_Canvas->SetColourKey(m_Style.m_BackColour);
  m_ShadowOffsetX = m_ShadowOffsetY = 1;
  m_LineSpacing = 2;
  m_Shadow = shadow;
  // Comes last because the parser copies m_Shadow and both styles into its words.
  if (!text.empty()) {
    ParseMarkup(text, align, false);
    RenderLines(0, false);
  }
}

// The canvas goes with the frames, in the sprite's own destructor.
AScrollText::~AScrollText() {
  m_PicturesByPath.clear();
  m_PicturesByFile.clear();
  m_OwnedPictures.clear();
  m_Lines.clear();
  m_MarkupText.clear();
  m_Pictures.clear();
}

void AScrollText::SetTextStyle(TextStyle style, int shadowColour) {
  m_Style = style;
  m_ShadowStyle = with_text_colour(style, shadowColour);
}

// A name already taken keeps its first picture, as emplace does not overwrite. Ownership is not
// taken: the picture must outlive its entry.
void AScrollText::AddPicture(OBitmap* picture, const std::string& name) { m_Pictures.emplace(name, picture); }

void AScrollText::DeletePictures() {
  m_Pictures.clear();
  m_PicturesByPath.clear();
  m_PicturesByFile.clear();
  m_OwnedPictures.clear();
}

void AScrollText::DeleteLines() { m_Lines.clear(); }

void AScrollText::ClearCanvas() {
  m_Canvas->m_FillColour = m_Style.m_BackColour;
  m_Canvas->Fill();
}

void AScrollText::ClearAll() {
  ClearCanvas();
  DeletePictures();
  DeleteLines();
}

int AScrollText::LinesThatFit(int start) const {
  // Signed, so that an empty list makes count - 1 negative and the loop does not run; unsigned, it
  // would wrap.
  const int64_t count = static_cast<int64_t>(m_Lines.size());
  const int64_t from = std::max(start, 0);
  int64_t i = from;
  int64_t sum = 0;
  while (i < count - 1 && sum + m_Lines[static_cast<size_t>(i)]->m_Height < m_Height) {
    ++i;
    sum += m_Lines[static_cast<size_t>(i)]->m_Height;
  }
  return static_cast<int>(i - from);
}

int AScrollText::TotalHeight() const {
  int64_t sum = 0;
  // The last line adds its spacing too: heights 20 and 30 with spacing 2 give 54.
  for (const auto& line : m_Lines) sum += int64_t{line->m_Height} + m_LineSpacing;
  return scroll_text::saturate(sum);
}

// A character that fits no empty line goes on it anyway, so that a canvas
// narrower than a character still ends its layout: one character a line.
void AScrollText::LayoutCharacters(std::string text) {
  m_MarkupText = std::move(text);
  ClearAll();
  const int64_t width = m_Width;
  // The style does not change during the layout: each byte is measured once.
  std::array<std::optional<text_measure::Extent>, 256> measured;
  auto line = std::make_unique<AScrollString>();
  int64_t x = 0;
  int height = 0;
  auto store_line = [&](int line_height) {
    line->Set(m_Width, line_height, TextAlign::Left, false, PicturePlacement::Center, false, 0, false, 0);
    m_Lines.push_back(std::move(line));
    line = std::make_unique<AScrollString>();
    x = 0;
  };
  for (size_t i = 0; i < m_MarkupText.size();) {
    const char c = m_MarkupText[i];
    // The cast keeps bytes above 127 from giving a negative index where char is signed.
    auto& slot = measured[static_cast<unsigned char>(c)];
    if (!slot) slot = text_measure::measure(*m_Canvas, m_Style, std::string(1, c));
    const text_measure::Extent e = *slot;
    // The test is strict: at width 30, characters 10 wide go two to a line, since the third would
    // reach 30 exactly.
    if (x + e.width < width || line->m_Words.empty()) {
      auto word = std::make_unique<AScrollWord>();
      word->m_Text.assign(1, c);
      word->m_Width = e.width;
      word->m_Kind = WordKind::Text;
      word->m_Shadow = m_Shadow;
      word->m_Style = m_Style;
      word->m_ShadowStyle = m_ShadowStyle;
      line->m_Words.push_back(std::move(word));
      x += e.width;
      height = e.height;
      ++i;
    } else {
      // i stays put: the same character is tried again on the new line, which takes it because it
      // holds no word yet.
      store_line(e.height);
    }
  }
  if (!line->m_Words.empty()) store_line(height);
}
