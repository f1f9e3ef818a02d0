// The mark-up parser's layout on the synthetic font: one table of mark-up,
// canvas width and starting alignment against the lines made, then the
// state that lasts across calls and the style the tags leave on the words.

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/widgets/widgets_test_util.h"

namespace {

using namespace widgets_test;

// Rows are filled in by position, so a field added or moved here shifts the values of the whole
// table below.
struct Case {
  // Shown when a case fails, and turned into the test's own name by case_name(). Two rows may not
  // differ only in blanks or punctuation, since GoogleTest refuses duplicate names within a suite.
  const char* name;
  std::string markup;
  int width;
  // Only the starting value: alignment tags in the mark-up can change it, and a line takes the one
  // in force when it ends.
  TextAlign align;
  // One string for each line, as describe() writes it: the words with their pixel widths, parted
  // by '|', then the line's width, height, indent and gap, its alignment, F and L where it is
  // first or last in its paragraph, and U, C or D for the placement that the pic_up, pic_center
  // and pic_down tags set. An empty word shows as '', a picture as # and its name. An empty list
  // means that no line may be made.
  std::vector<std::string> lines;
};

// At the starting size a character is 11 pixels wide, 12 in bold. A line's width normally includes
// a blank after its last word: "abc def" is 33 + 11 + 33 + 11 = 88. The wrap test leaves that
// blank out, so "bbb ccccc" stays together on a canvas of 100, ending at 99, though its line reads
// w110. Justify shares the remaining room over the spaces in whole pixels: 110 - 99 = 11 over two
// spaces adds 5 to the blank of 11, hence g16.
const Case kCases[] = {
    {"two words", "abc def", 100, TextAlign::Left, {"abc:33|def:33 w88 h25 i0 g11 Left FL C"}},
    {"centred", "abc def", 100, TextAlign::Center, {"abc:33|def:33 w88 h25 i0 g11 Center FL C"}},
    {"right", "abc def", 100, TextAlign::Right, {"abc:33|def:33 w88 h25 i0 g11 Right FL C"}},
    {"justify spreads all but the last line",
     "aaaaaaa bbb ccccc",
     100,
     TextAlign::Justify,
     {"aaaaaaa:77 w88 h25 i0 g23 Justify F- C", "bbb:33|ccccc:55 w110 h25 i0 g11 Justify -L C"}},
    {"justify gap over the spaces between three words",
     "aa bb cc dddddddd",
     110,
     TextAlign::Justify,
     {"aa:22|bb:22|cc:22 w99 h25 i0 g16 Justify F- C", "dddddddd:88 w99 h25 i0 g11 Justify -L C"}},
    {"left clip never wraps", "aaaa bbbb cccc", 50, TextAlign::LeftClip,
     {"aaaa:44|bbbb:44|cccc:44 w165 h25 i0 g11 LeftClip FL C"}},
    {"right clip never wraps", "aaaa bbbb cccc", 50, TextAlign::RightClip,
     {"aaaa:44|bbbb:44|cccc:44 w165 h25 i0 g11 RightClip FL C"}},
    {"a tag switches to clipping within the paragraph",
     "aaaa <left_clip>bbbb cccc",
     50,
     TextAlign::Left,
     {"aaaa:44 w55 h25 i0 g11 Left F- C", "bbbb:44|cccc:44 w110 h25 i0 g11 LeftClip -L C"}},
    {"the wrap test takes the alignment in force at each word",
     "<left_clip>aaaa bbbb <left>cccc",
     50,
     TextAlign::Left,
     {"'':0|aaaa:44|bbbb:44 w121 h25 i0 g11 Left F- C", "cccc:44 w55 h25 i0 g11 Left -L C"}},
    {"a line takes the alignment in force when it ends", "ab <right>", 100, TextAlign::Left,
     {"ab:22 w33 h25 i0 g11 Right FL C"}},
    {"a word wider than the canvas stands alone",
     "ab cdefghijkl mn",
     100,
     TextAlign::Left,
     {"ab:22 w33 h25 i0 g11 Left F- C", "cdefghijkl:110 w110 h25 i0 g11 Left -- C", "mn:22 w33 h25 i0 g11 Left -L C"}},
    {"a word sent on keeps its blank",
     "abcdefgh ijk lm",
     100,
     TextAlign::Left,
     {"abcdefgh:88 w99 h25 i0 g11 Left F- C", "ijk:33|lm:22 w77 h25 i0 g11 Left -L C"}},
    {"two breaks make an empty line",
     "a<br><br>b",
     100,
     TextAlign::Left,
     {"a:11 w22 h25 i0 g11 Left FL C", "'':0 w11 h25 i0 g11 Left FL C", "b:11 w22 h25 i0 g11 Left FL C"}},
    {"two newlines make no line", "a\n\nb", 100, TextAlign::Left,
     {"a:11 w22 h25 i0 g11 Left FL C", "b:11 w22 h25 i0 g11 Left FL C"}},
    {"a paragraph's last line gets a blank of the style at its end",
     "a <b>\nb",
     100,
     TextAlign::Left,
     {"a:11 w22 h25 i0 g12 Left FL C", "b:12 w24 h25 i0 g12 Left FL C"}},
    {"a tab word is five blanks", "a <tab>b", 100, TextAlign::Left, {"a:11|\\t:55|b:11 w110 h25 i0 g11 Left FL C"}},
    {"a tab after a word stays in it", "a<tab>b", 100, TextAlign::Left, {"a\t:22|b:11 w55 h25 i0 g11 Left FL C"}},
    {"bold", "<b>ab</b> cd", 100, TextAlign::Left, {"'':0|ab:24|cd:22 w80 h25 i0 g11 Left FL C"}},
    {"tags in capitals", "<B>ab</B> cd", 100, TextAlign::Left, {"'':0|ab:24|cd:22 w80 h25 i0 g11 Left FL C"}},
    {"normal clears every flag", "<b><i><u>ab<normal>cd", 100, TextAlign::Left,
     {"'':0|ab:24|cd:22 w80 h25 i0 g11 Left FL C"}},
    {"font size and back", "<font_size_8>ab</font_size> cd", 100, TextAlign::Left,
     {"'':0|ab:12|cd:22 w62 h25 i0 g11 Left FL C"}},
    {"a larger size makes the line taller", "<font_size_32>ab", 100, TextAlign::Left,
     {"'':0|ab:44 w77 h52 i0 g22 Left FL C"}},
    {"font size 0 changes nothing", "<font_size_0>ab", 100, TextAlign::Left, {"'':0|ab:22 w44 h25 i0 g11 Left FL C"}},
    {"font size without a number changes nothing", "<font_size_x>ab", 100, TextAlign::Left,
     {"'':0|ab:22 w44 h25 i0 g11 Left FL C"}},
    {"shadow on and off", "<sh>ab</sh> cd", 100, TextAlign::Left, {"'':0|ab:22s|cd:22 w77 h25 i0 g11 Left FL C"}},
    {"inverse turns the shadow off", "<sh>ab <inverse>cd <sh>ef", 200, TextAlign::Left,
     {"'':0|ab:22s|cd:22|ef:22s w110 h25 i0 g11 Left FL C"}},
    {"an unknown tag is a word", "<foo> x", 100, TextAlign::Left, {"'':0|<foo>:55|x:11 w99 h25 i0 g11 Left FL C"}},
    {"a stray closing bracket ends a word", "a>b", 100, TextAlign::Left, {"a>:22|b:11 w55 h25 i0 g11 Left FL C"}},
    {"the character after a '<' is passed over", "<<b>", 100, TextAlign::Left, {"'':0|<<b>:44 w66 h25 i0 g11 Left FL C"}},
    {"the JPEG prefix in capitals is text", "<ADD_JPEG_x_y.jpg>", 300, TextAlign::Left,
     {"'':0|<ADD_JPEG_x_y.jpg>:198 w220 h25 i0 g11 Left FL C"}},
    {"the clip prefix in capitals loads", "<ADD_CLIP_x_y.clp>", 300, TextAlign::Left, {"'':0 w11 h25 i0 g11 Left FL C"}},
    {"a name never loaded", "<pic_up_zz>", 200, TextAlign::Left,
     {"'':0|NO_SUCH_PICTURE:165 w187 h25 i0 g11 Left FL C"}},
    {"a taller picture makes the line taller and places the text", "x <pic_down_t> y", 200, TextAlign::Left,
     {"x:11|#t:30|y:11 w85 h60 i0 g11 Left FL D"}},
    {"a lower picture is placed itself", "x <pic_center_s> y", 200, TextAlign::Left,
     {"x:11|#s:20|y:11 w75 h25 i0 g11 Left FL C+"}},
    {"a picture first on a line hangs; the next paragraph has no indent",
     "abcdef <pic_up_q> x y z<br>next",
     100,
     TextAlign::Left,
     {"abcdef:66 w77 h25 i0 g11 Left F- C", "#q:60|x:11 w98 h25 i0 g11 Left -- U",
      "y:11|z:11 w109 h25 i65 g11 Left -L U", "next:44 w55 h25 i0 g11 Left FL C"}},
    {"a picture wider than the canvas stands alone",
     "x <pic_down_g> y",
     100,
     TextAlign::Left,
     {"x:11 w22 h25 i0 g11 Left F- D", "#g:150 w150 h35 i0 g11 Left -- D", "y:11 w22 h25 i0 g11 Left -L D"}},
    {"the characters", "ab", 100, TextAlign::Characters, {"a:11|b:11| :11|\\n:11 w100 h25 i0 g0 Left -- C"}},
    {"a character ending at the canvas width goes on", "ab", 44, TextAlign::Characters,
     {"a:11|b:11| :11 w44 h25 i0 g0 Left -- C", "\\n:11 w44 h25 i0 g0 Left -- C"}},
    {"empty", "", 100, TextAlign::Left, {}},
    {"a blank", " ", 100, TextAlign::Left, {}},

    // Layouts that did not end: a word that fits beside a hanging picture
    // nowhere, a picture whose own indent leaves no room for it, a picture
    // that never fits beside another, a picture as wide as the canvas
    // after words, characters wider than the canvas, a canvas of no width.
    {"a word that fits beside the picture nowhere stays there alone",
     "abcdef <pic_up_q> x abcde",
     100,
     TextAlign::Left,
     {"abcdef:66 w77 h25 i0 g11 Left F- C", "#q:60|x:11 w98 h25 i0 g11 Left -- U",
      "abcde:55 w55 h25 i65 g11 Left -L U"}},
    {"a picture near the canvas width starts no indent",
     "ab <pic_up_p> word",
     100,
     TextAlign::Left,
     {"ab:22 w33 h25 i0 g11 Left F- C", "#p:97 w108 h25 i0 g11 Left -- U+", "word:44 w55 h25 i0 g11 Left -L U+"}},
    {"a picture that fits beside the hanging one nowhere stays alone",
     "abcdef <pic_up_q> <pic_up_r>",
     100,
     TextAlign::Left,
     {"abcdef:66 w77 h25 i0 g11 Left F- C", "#q:60 w76 h25 i0 g11 Left -- U", "#r:50 w50 h30 i65 g11 Left -L U"}},
    {"a picture as wide as the canvas after words",
     "ab <pic_up_f>",
     100,
     TextAlign::Left,
     {"ab:22 w33 h25 i0 g11 Left F- U+", "#f:100 w111 h25 i0 g11 Left -L U+"}},
    {"a picture five narrower than the canvas stands in its line",
     "ab <pic_up_e> cd",
     100,
     TextAlign::Left,
     {"ab:22 w33 h25 i0 g11 Left F- C", "#e:95 w106 h25 i0 g11 Left -- U+", "cd:22 w33 h25 i0 g11 Left -L U+"}},
    {"characters wider than the canvas, one a line",
     "ab",
     10,
     TextAlign::Characters,
     {"a:11 w10 h25 i0 g0 Left -- C", "b:11 w10 h25 i0 g0 Left -- C", " :11 w10 h25 i0 g0 Left -- C",
      "\\n:11 w10 h25 i0 g0 Left -- C"}},
    {"a canvas one pixel wide", "ab cd", 1, TextAlign::Left,
     {"ab:22 w22 h25 i0 g11 Left F- C", "cd:22 w22 h25 i0 g11 Left -L C"}},
    {"a canvas of no width measures nothing", "ab cd", 0, TextAlign::Justify,
     {"ab:0 w0 h0 i0 g0 Justify F- C", "cd:0 w0 h0 i0 g0 Justify -L C"}},

    // Lines of tags only: after a full line, after a wide word.
    {"tags after a full line make no line",
     "abcdefghi <b><br>next",
     100,
     TextAlign::Left,
     {"abcdefghi:99 w110 h25 i0 g12 Left FL C", "next:48 w60 h25 i0 g12 Left FL C"}},
    {"tags after a wide word make no line", "abcdefghijkl <b>", 100, TextAlign::Left,
     {"abcdefghijkl:132 w132 h25 i0 g12 Left FL C"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the plain fixture, so that the table runs with the same set-up as the
// TEST_F tests further down.
class Layout : public WidgetsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Layout, MakesTheLines) {
  const Case& c = GetParam();
  auto text = make_text(c.width);
  // Pictures: q 60 x 40, p 97 x 20, r 50 x 30, s 20 x 10, t 30 x 60, and at
  // the edge of a 100-pixel canvas e 95 x 15, f 100 x 15, g 150 x 35.
  const struct {
    const char* name;
    // The lines beside a hanging picture are indented by its width and five pixels more. For q
    // that is 65: "y z" ends at 65 + 33 = 98 and fits a canvas of 100, while "abcde" would end at
    // 120 and fits nowhere. Heights count against the 25 of a text line: t raises its line to 60,
    // but q, hanging from the start of its line, leaves it at 25.
    int width, height;
  } sizes[] = {{"q", 60, 40}, {"p", 97, 20}, {"r", 50, 30}, {"s", 20, 10},
               {"t", 30, 60}, {"e", 95, 15}, {"f", 100, 15}, {"g", 150, 35}};
  // Owns the bitmaps for the whole test, as the text is handed bare pointers.
  std::vector<std::unique_ptr<OBitmap>> pictures;
  for (const auto& s : sizes) {
    pictures.push_back(solid(s.width, s.height, 0x00FF00));
    // Has to come before the parsing: a picture tag whose name is not known by then becomes the
    // word NO_SUCH_PICTURE.
    text->AddPicture(pictures.back().get(), s.name);
  }
  text->ParseMarkup(c.markup, c.align, false);
  // Compares whole vectors, so a missing, extra or misplaced line fails as well as a wrong one.
  EXPECT_EQ(describe(*text), c.lines);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so each other
// character becomes an underscore: "a>b" would give a_b. Runs are not shortened, which keeps more
// names apart.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  // The cast matters where char is signed, because isalnum() is undefined for negative values
  // other than EOF.
  for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The names come out as Table/Layout.MakesTheLines/two_words, which is what a --gtest_filter has
// to match.
INSTANTIATE_TEST_SUITE_P(Table, Layout, ::testing::ValuesIn(kCases), case_name);

// --- state across calls -----------------------------------------------------

TEST_F(WidgetsTest, TagsChangeTheStyleOnlyToTheEndOfTheCall) {
  auto text = make_text(300);
  // The order of the last two tags counts: <inverse> turns the shadow off, so <sh> must follow it
  // for the word to have one.
  text->ParseMarkup("<b><i><font_size_20><inverse><sh>ab", TextAlign::Left, false);
  const TextStyle start = plain16();
  EXPECT_EQ(text->m_Style.m_Flags, start.m_Flags);
  EXPECT_EQ(text->m_Style.m_PointSize, 16);
  EXPECT_EQ(text->m_Style.m_TextColour, kInk);
  EXPECT_EQ(text->m_Style.m_BackColour, kBack);
  // The shadow style and the shadow flag keep what the tags made of them.
  EXPECT_EQ(text->m_ShadowStyle.m_Flags, TextStyle::Bold | TextStyle::Italic);
  EXPECT_EQ(text->m_ShadowStyle.m_PointSize, 20);
  EXPECT_EQ(text->m_ShadowStyle.m_TextColour, kShadow);
  EXPECT_TRUE(text->m_Shadow);
  // Word 0 is the empty word that mark-up opening with a tag leaves in front; the text itself is
  // word 1.
  const AScrollWord& ab = *text->m_Lines[0]->m_Words[1];
  EXPECT_EQ(ab.m_Style.m_TextColour, kBack) << "inverse exchanges the colours";
  EXPECT_EQ(ab.m_Style.m_BackColour, kInk);
  EXPECT_EQ(ab.m_ShadowStyle.m_TextColour, kShadow) << "but not the shadow's";
  EXPECT_TRUE(ab.m_Shadow);
  EXPECT_EQ(ab.m_Style.m_Flags, TextStyle::Bold | TextStyle::Italic);
}

TEST_F(WidgetsTest, SecondInverseExchangesTheColoursBack) {
  auto text = make_text(300);
  text->ParseMarkup("<inverse>a <inverse>b </font_size>c", TextAlign::Left, false);
  const auto& words = text->m_Lines[0]->m_Words;
  // Three letters and the empty word before the first tag. The assertion stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1]->m_Style.m_TextColour, kBack);
  EXPECT_EQ(words[2]->m_Style.m_TextColour, kInk);
  // The closing tag is harmless with no size tag before it: the size simply stays at the starting
  // 16.
  EXPECT_EQ(words[3]->m_Style.m_PointSize, 16);
}

TEST_F(WidgetsTest, FontSizeTagsApplyToTheShadowStyleAndReturnToTheStartingSize) {
  auto text = make_text(400);
  text->ParseMarkup("<font_size_20>a <font_size_30>b </font_size>c", TextAlign::Left, false);
  const auto& words = text->m_Lines[0]->m_Words;
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1]->m_Style.m_PointSize, 20);
  EXPECT_EQ(words[2]->m_ShadowStyle.m_PointSize, 30);
  // Sizes do not nest: one closing tag after 20 and 30 goes straight back to 16, not to 20.
  EXPECT_EQ(words[3]->m_Style.m_PointSize, 16);
}

TEST_F(WidgetsTest, AppendingKeepsTheLinesAndTheMarkup) {
  auto text = make_text(100);
  text->ParseMarkup("ab", TextAlign::Left, false);
  text->ParseMarkup("cd", TextAlign::Right, true);
  // The appended text starts a line of its own with its own alignment, although "ab cd" would fit
  // easily on a canvas of 100.
  EXPECT_EQ(describe(*text), (std::vector<std::string>{"ab:22 w33 h25 i0 g11 Left FL C",
                                                        "cd:22 w33 h25 i0 g11 Right FL C"}));
  // The two pieces are joined with nothing between them.
  EXPECT_EQ(text->m_MarkupText, "abcd");
  text->ParseMarkup("ef", TextAlign::Left, false);
  EXPECT_EQ(describe(*text), (std::vector<std::string>{"ef:22 w33 h25 i0 g11 Left FL C"}));
  EXPECT_EQ(text->m_MarkupText, "ef");
}

TEST_F(WidgetsTest, AnEmptyReplacingCallStillDeletesTheLines) {
  // A single blank makes no line either, yet it is still stored as the mark-up.
  for (const char* empty : {"", " "}) {
    auto text = make_text(100);
    text->ParseMarkup("ab cd", TextAlign::Left, false);
    text->ParseMarkup(empty, TextAlign::Left, false);
    EXPECT_TRUE(text->m_Lines.empty()) << '"' << empty << '"';
    EXPECT_EQ(text->m_MarkupText, empty);
  }
}

TEST_F(WidgetsTest, PicturesStayForLaterCallsUntilCleared) {
  ScratchDirectory scratch("pictures-stay");
  auto text = make_text(200);
  // The name ends at the first underscore after the prefix, so this is "red" and the file
  // missing.clp. The file cannot be read, and the name gets the placeholder picture, 10 pixels
  // wide.
  text->ParseMarkup("<add_clip_red_missing.clp>", TextAlign::Left, false);
  ASSERT_EQ(text->m_Pictures.count("red"), 1u);
  // Kept to compare by address: the next call names another file under "red", which must not
  // replace the picture.
  const OBitmap* red = text->m_Pictures["red"];
  text->ParseMarkup("<add_clip_red_other.clp><pic_up_red>", TextAlign::Left, false);
  EXPECT_EQ(text->m_Pictures["red"], red) << "a name is loaded once";
  EXPECT_EQ(text->m_OwnedPictures.size(), 1u);
  // The width is 0 + 11 for the empty word and 10 + 11 for the picture, 32 in all.
  EXPECT_EQ(describe(*text).back(), "'':0|#red:10 w32 h25 i0 g11 Left FL U+");
  // Checked before ClearAll(), which drops the pictures as well and would hide the difference
  // between the two.
  text->DeleteLines();
  EXPECT_EQ(text->m_Pictures.count("red"), 1u) << "deleting lines keeps the pictures";
  text->ClearAll();
  EXPECT_TRUE(text->m_Pictures.empty());
  EXPECT_TRUE(text->m_OwnedPictures.empty());
}

TEST_F(WidgetsTest, TheCharacterLayoutKeepsNoTagsAndReplacesWhatWasThere) {
  auto text = make_text(300);
  auto picture = solid(5, 5, 0);
  text->AddPicture(picture.get(), "x");
  text->ParseMarkup("old", TextAlign::Left, false);
  // Asks to append, but this alignment replaces the old line regardless and also forgets the
  // picture added above.
  text->ParseMarkup("<b>", TextAlign::Characters, true);
  // The tag is laid out as plain characters, with the blanks and the newline that the parser puts
  // around it. Their seven widths make only 77; w300 is the canvas width, which this layout
  // reports for its lines.
  EXPECT_EQ(describe(*text), (std::vector<std::string>{" :11|<:11|b:11|>:11| :11| :11|\\n:11 w300 h25 i0 g0 Left -- C"}));
  EXPECT_TRUE(text->m_Pictures.empty());
  EXPECT_EQ(text->m_MarkupText, " <b>  \n");
  // Called directly, so nothing is put around the text and an empty string really has no
  // characters.
  text->LayoutCharacters("");
  EXPECT_TRUE(text->m_Lines.empty()) << "no characters, no line";
}

// Sizes far beyond the int range: a point size whose height has no int
// negation, and words summed past 2^31 pixels in a clipped paragraph.
TEST_F(WidgetsTest, HugeSizesAreHeldInRange) {
  auto text = make_text(100);
  text->ParseMarkup("<font_size_-1610612736>abc", TextAlign::LeftClip, false);
  ASSERT_EQ(text->m_Lines.size(), 1u);
  const AScrollWord& abc = *text->m_Lines[0]->m_Words[1];
  EXPECT_EQ(abc.m_Style.m_PointSize, -1610612736) << "any non-zero size is kept";
  // The limit works on the measuring alone: the style keeps the size as written, while each of the
  // three letters measures 512, or 1536 together.
  EXPECT_EQ(abc.m_Width, 3 * 512) << "the font's largest size";

  // At 512 pixels a letter, five million of them would measure 2,560,000,000, past INT_MAX at
  // 2,147,483,647, so one word is enough to reach the limit. Clipping keeps both words on one
  // line, whose sum must then stop at INT_MAX too instead of wrapping round to a negative width.
  const std::string huge_word(5'000'000, 'a');
  text->ParseMarkup("<font_size_768>" + huge_word + " " + huge_word, TextAlign::LeftClip, false);
  ASSERT_EQ(text->m_Lines.size(), 1u);
  EXPECT_EQ(text->m_Lines[0]->m_Words[1]->m_Width, INT_MAX);
  EXPECT_EQ(text->m_Lines[0]->m_Width, INT_MAX);
}

}  // namespace
