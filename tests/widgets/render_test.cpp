// Drawing the lines onto the canvas: golden pages on the synthetic font,
// where the drawing starts in line and pixel mode, the shadow, and the
// heights the text box scrolls by.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/widgets/widgets_test_util.h"

namespace {

using namespace widgets_test;
using test_pixels::get;

class Render : public WidgetsTest {
 protected:
  // Pictures every page may place: a green box, a tall blue bar, a wide
  // orange block and a small magenta square.
  void AddPictures(AScrollText& text) {
    const struct {
      const char* name;
      int width, height, colour;
    } pictures[] = {{"box", 40, 30, 0x20A040}, {"bar", 14, 60, 0x2040C0}, {"block", 60, 40, 0xE08020},
                    {"dot", 12, 12, 0xC020C0}};
    for (const auto& p : pictures) {
      pictures_.push_back(solid(p.width, p.height, p.colour));
      // The text is given a raw pointer while pictures_ keeps the bitmap, so the picture outlives
      // any text local to a test body.
      text.AddPicture(pictures_.back().get(), p.name);
    }
  }

  // The order matters: pictures and the shadow setting are in place before the mark-up is parsed,
  // and drawing comes last because it works on the parsed lines.
  std::unique_ptr<AScrollText> Page(int width, int height, const std::string& markup, TextAlign align,
                                    bool shadow = false) {
    auto text = make_text(width, height);
    AddPictures(*text);
    text->m_Shadow = shadow;
    text->ParseMarkup(markup, align, false);
    text->RenderLines(0, false);
    return text;
  }

  static std::vector<uint32_t> Pixels(const OBitmap& b) { return golden::of_bitmap(b).pixels; }

  std::vector<std::unique_ptr<OBitmap>> pictures_;
};

// --- golden pages ------------------------------------------------------------

TEST_F(Render, EveryTag) {
  // The page names a clip file by a relative name; an empty working directory keeps a stray file
  // from being picked up and changing the picture.
  ScratchDirectory scratch("every-tag");
  const std::string page =
      "<center><font_size_24><b>Title</b></font_size><br>"
      "<left>plain <b>bold</b> <i>italic</i> <u>underlined</u> <b><i>both<normal> normal<br>"
      "<sh>shadowed words</sh> then <inverse>inverse<inverse> and <inverse><sh>inverse with shadow<inverse></sh><br>"
      "a<tab>b <tab>tab word<br>"
      "<pic_up_nosuch> <add_clip_red_missing.clp><pic_center_red> red<br>"
      "<font_size_8>small text</font_size> <font_size_20>large</font_size> normal<br>"
      "<sh><font_size_20>large shadow</font_size></sh><br>"
      "<right>flush right<br>"
      "<justify>words spread over the whole width, all but the last line of the paragraph";
  auto text = Page(420, 400, page, TextAlign::Left);
  golden::expect_matches("every_tag", golden::of_bitmap(*text->m_Canvas));
}

TEST_F(Render, Alignments) {
  // At 11 pixels a letter the 200-pixel canvas holds 18 letters. The 29-letter centred word (319
  // pixels) and the 27-letter right word (297) therefore cannot fit on a line and show how each
  // alignment treats an overlong word.
  const std::string page =
      "<left>left aligned words wrap here<br>"
      "<justify>justified words spread wide and the last stays<br>"
      "<center>a centred line<br>"
      "<right>a right line<br>"
      "<left_clip>left clip cut off at the edge of the canvas<br>"
      "<right_clip>short<br>"
      "<right_clip>right clip longer than the canvas<br>"
      "<center>centredwordwiderthanthecanvas<br>"
      "<right>rightwordwiderthanthecanvas";
  auto text = Page(200, 360, page, TextAlign::Left);
  golden::expect_matches("alignments", golden::of_bitmap(*text->m_Canvas));
}

TEST_F(Render, PicturePlacements) {
  // The bar is 60 pixels tall and the dot 12, against a 25-pixel text cell, so each placement is
  // seen with a picture taller than its text and with a small one beside a tall one.
  const std::string page =
      "up <pic_up_bar> text<br>"
      "down <pic_down_bar> text<br>"
      "centre <pic_center_bar> text<br>"
      "<pic_up_bar> <pic_up_dot> placed up<br>"
      "<pic_down_bar> <pic_down_dot> placed down<br>"
      "<pic_center_bar> <pic_center_dot> placed centre<br>"
      "hanging blocks wrap <pic_up_block> and the lines beside it are indented until the paragraph ends<br>"
      "no indent";
  auto text = Page(240, 580, page, TextAlign::Left);
  golden::expect_matches("placements", golden::of_bitmap(*text->m_Canvas));
}

TEST_F(Render, Characters) {
  auto text = Page(120, 170, "Characters <b>\tand\ttags\nnewline ends a line", TextAlign::Characters, true);
  golden::expect_matches("characters", golden::of_bitmap(*text->m_Canvas));
}

// --- where drawing starts -------------------------------------------------------

// Ten one-word lines of 25 pixels, 27 with the spacing.
std::string ten_lines() {
  std::string markup = "a";
  for (int i = 1; i < 10; ++i) markup += "<br>" + std::string(1, static_cast<char>('a' + i));
  return markup;
}

TEST_F(Render, LineModeDrawsFromTheLineAndNothingPastTheEnd) {
  auto text = make_text(60, 100);
  text->ParseMarkup(ten_lines(), TextAlign::Left, false);
  auto reference = make_text(60, 100);
  // Lines start at 0, 27, 54 and 81 on the 100-pixel canvas and a fifth would start at 108, so
  // four lines are enough for the reference.
  reference->ParseMarkup("c<br>d<br>e<br>f", TextAlign::Left, false);
  reference->RenderLines(0, false);
  text->RenderLines(2, false);
  EXPECT_EQ(Pixels(*text->m_Canvas), Pixels(*reference->m_Canvas));

  auto blank = make_text(60, 100);
  blank->RenderLines(0, false);
  // The last line is 9, so 10 is the first start past the end; INT_MAX catches index sums that
  // would overflow.
  for (const int start : {10, 11, INT_MAX}) {
    text->RenderLines(start, false);
    // The canvas still holds the previous drawing here, so a match also shows that RenderLines
    // clears it when there is no line to draw.
    EXPECT_EQ(Pixels(*text->m_Canvas), Pixels(*blank->m_Canvas)) << start;
  }
  text->RenderLines(0, false);
  const std::vector<uint32_t> from_zero = Pixels(*text->m_Canvas);
  for (const int start : {-1, INT_MIN}) {
    text->RenderLines(start, false);
    EXPECT_EQ(Pixels(*text->m_Canvas), from_zero) << "line mode below 0 draws from line 0: " << start;
  }
}

TEST_F(Render, PixelModeStartsInsideALine) {
  auto text = make_text(60, 100);
  text->ParseMarkup(ten_lines(), TextAlign::Left, false);
  text->RenderLines(0, false);
  const std::vector<uint32_t> top = Pixels(*text->m_Canvas);
  // Without the limit at 0, an offset of -40 would leave 40 empty rows above the first line.
  text->RenderLines(-40, true);
  EXPECT_EQ(Pixels(*text->m_Canvas), top) << "a negative offset draws from the top";

  // An offset of two whole lines starts line 2 at the top.
  text->RenderLines(54, true);
  const std::vector<uint32_t> third = Pixels(*text->m_Canvas);
  text->RenderLines(2, false);
  EXPECT_EQ(third, Pixels(*text->m_Canvas));

  // Ten pixels into the text: every row moves up by ten.
  text->RenderLines(10, true);
  const golden::Picture shifted = golden::of_bitmap(*text->m_Canvas);
  for (int y = 0; y + 10 < 100 - 27; ++y)
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(shifted.pixels[static_cast<size_t>(y * 60 + x)], top[static_cast<size_t>((y + 10) * 60 + x)]);
    }

  auto blank = make_text(60, 100);
  blank->RenderLines(0, false);
  // The ten lines take 10 * 27 = 270 pixels and the last starts at 243. At offset 370 it would
  // stand at 243 - 370 = -127 and end well above row 0.
  text->RenderLines(270 + 100, true);
  EXPECT_EQ(Pixels(*text->m_Canvas), Pixels(*blank->m_Canvas)) << "past the end only the last line, above the top";
}

TEST_F(Render, ClearsTheDrawnFlagAndCopesWithoutACanvas) {
  auto text = make_text(60, 40);
  text->ParseMarkup("ab", TextAlign::Left, false);
  // Set by hand first, so that the 0 afterwards can only come from RenderLines.
  text->m_Redraw.m_Drawn = 1;
  text->RenderLines(0, false);
  EXPECT_EQ(text->m_Redraw.m_Drawn, 0);
  EXPECT_EQ(text->m_Canvas->m_ColourKey, kBack);
  auto empty = make_text(0, 0);
  empty->ParseMarkup("ab cd", TextAlign::Left, false);
  // There is no expectation in this loop: it passes if drawing returns for starts at, after and
  // before the text in both modes.
  for (const int start : {0, 1, 5, -5}) {
    empty->RenderLines(start, false);
    empty->RenderLines(start, true);
  }
}

TEST_F(Render, TabWordsAdvanceFiveBlanksOfTheirStyleWithoutAGap) {
  // The empty word before the tag gets no gap, the bold tab word moves on
  // by five bold blanks and adds none either: "b" starts at 60.
  auto text = make_text(200, 30);
  text->ParseMarkup("<b><tab>b", TextAlign::Left, false);
  text->RenderLines(0, false);
  // Five bold blanks of 12 pixels make 60. Plain blanks would end at 55, and one more bold gap
  // would push the letter to 72, so the pixels checked around 60 tell these apart.
  const int b_at = 5 * 12;
  EXPECT_EQ(get(*text->m_Canvas, b_at - 1, 10), static_cast<uint32_t>(kBack));
  EXPECT_EQ(get(*text->m_Canvas, b_at + 1, 10), static_cast<uint32_t>(kInk));
  EXPECT_EQ(get(*text->m_Canvas, b_at, 10), static_cast<uint32_t>(kBack)) << "the glyph's first column is clear";
}

// The word's copy drawn over its shadow, made as large as the whole word
// as the rule says: the shadow at (x + 1, y + 1), the word keyed over it.
void literal_shadowed_word(OBitmap& canvas, const AScrollWord& word, int x, int y) {
  int tw = 0, th = 0;
  // MeasureText and DrawText take no style argument and work with the global CurrentTextStyle, so
  // it has to be switched before each use, from word to shadow and back.
  CurrentTextStyle = word.m_Style;
  canvas.MeasureText(word.m_Text.c_str(), tw, th);
  CurrentTextStyle = word.m_ShadowStyle;
  // The shadow goes down first; drawn later it would cover the letters.
  canvas.DrawText(word.m_Text.c_str(), x + 1, y + 1);
  OBitmap copy;
  // Five plain letters measure 55 x 25, which gives a copy of 58 x 28.
  copy.Create(1 + tw + 2, 1 + th + 2, kBack);
  CurrentTextStyle = word.m_Style;
  copy.DrawText(word.m_Text.c_str(), 0, 0);
  // The copy's ground is kBack, which is also the word's back colour in these tests. Keying it out
  // leaves the shadow visible between the letters.
  copy.SetColourKey(word.m_Style.m_BackColour);
  canvas.Blit(&copy, x, y);
}

TEST_F(Render, ShadowedWordsCutToTheCanvasDrawTheSamePixels) {
  const struct {
    int letters;
    TextAlign align;
    int start;  // pixel offset
  } cases[] = {{5, TextAlign::Left, 0},   {30, TextAlign::Left, 0},  {30, TextAlign::Center, 0},
               {30, TextAlign::Center, 9}, {3, TextAlign::Right, 20}, {30, TextAlign::Right, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << " letters, " << align_name(c.align) << ", from " << c.start);
    auto text = make_text(100, 20);
    text->m_Shadow = true;
    text->ParseMarkup(std::string(static_cast<size_t>(c.letters), 'w'), c.align, false);
    text->RenderLines(c.start, true);
    const AScrollString& line = *text->m_Lines[0];
    auto reference = make_text(100, 20);
    reference->ClearCanvas();
    int x = 0;
    // A centred line wider than the canvas starts left of it and loses both ends: a width of 330
    // gives (100 - 330) / 2 = -115. A right-aligned one is held at 0 instead and loses only its
    // end.
    if (c.align == TextAlign::Center) x = (100 - line.m_Width) / 2;
    if (c.align == TextAlign::Right) x = std::max(100 - line.m_Width, 0);
    literal_shadowed_word(*reference->m_Canvas, *line.m_Words[0], x, -c.start);
    EXPECT_EQ(Pixels(*text->m_Canvas), Pixels(*reference->m_Canvas));
  }
  // A word of 200,000 letters shows its start like any word that fills the
  // canvas, however large its shadowed copy would be.
  auto huge = make_text(100, 30);
  huge->m_Shadow = true;
  huge->ParseMarkup(std::string(200'000, 'w'), TextAlign::Left, false);
  huge->RenderLines(0, false);
  auto short_word = make_text(100, 30);
  short_word->m_Shadow = true;
  // Twenty letters are 220 pixels, more than twice the canvas, so both words run past the right
  // edge and must show the same part.
  short_word->ParseMarkup(std::string(20, 'w'), TextAlign::Left, false);
  short_word->RenderLines(0, false);
  EXPECT_EQ(Pixels(*huge->m_Canvas), Pixels(*short_word->m_Canvas));
  EXPECT_NE(Pixels(*huge->m_Canvas), Pixels(*make_text(100, 30)->m_Canvas)) << "something was drawn";
}

// --- heights ------------------------------------------------------------------------

std::unique_ptr<AScrollString> line_of_height(int height) {
  auto line = std::make_unique<AScrollString>();
  line->m_Height = height;
  // One default word, so that drawing such a line has a word to visit.
  line->m_Words.push_back(std::make_unique<AScrollWord>());
  return line;
}

TEST_F(Render, LinesThatFitAndTotalHeight) {
  auto text = make_text(50, 100);
  for (int i = 0; i < 10; ++i) text->m_Lines.push_back(line_of_height(20));
  // Each line counts its 20 pixels and 2 of spacing.
  EXPECT_EQ(text->TotalHeight(), 10 * 22);
  // Four is expected although five bare heights of 20 make exactly 100.
  EXPECT_EQ(text->LinesThatFit(0), 4);
  const struct {
    int start, fit;
  } cases[] = {{5, 4}, {6, 3}, {8, 1}, {9, 0}, {10, 0}, {INT_MAX, 0}, {-3, 4}, {INT_MIN, 4}};
  // Near the end the count is 9 - start, as the last line is left out: from 6 it is 3 and from 9
  // it is 0. Starts below 0 count as 0.
  for (const auto& c : cases) EXPECT_EQ(text->LinesThatFit(c.start), c.fit) << c.start;

  auto tall = make_text(50, 100);
  // One such height plus the spacing already exceeds INT_MAX, so the sum has to be capped from the
  // first line on.
  for (int i = 0; i < 3; ++i) tall->m_Lines.push_back(line_of_height(INT_MAX - 1));
  EXPECT_EQ(tall->TotalHeight(), INT_MAX) << "saturated";
  EXPECT_EQ(tall->LinesThatFit(0), 0);
  // These two calls only have to return, with line positions at the far ends of the int range.
  tall->RenderLines(INT_MAX, true);
  tall->RenderLines(1, false);
}

}  // namespace
