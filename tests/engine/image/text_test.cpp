// System-font text in bitmaps: the style record, the font a style asks for,
// the drawing scope, and where DrawText's cell lands in the section. Pixel
// checks look at the cell's geometry and colours only; glyph shapes belong
// to the font files.

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "engine/image/text_style.h"
#include "plat/font.h"
#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

namespace hl = plat::headless;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kBlue = 0x0000FF;

class Text : public ImageTest {
 protected:
  void TearDown() override {
    CurrentTextStyle = TextStyle{};
    hl::reset();
  }

  // White glyphs on a blue cell in a white bitmap: the area that is not
  // white is exactly the cell, whatever the glyphs look like (ink reaching
  // past the cell blends white over white, and the cell's top row lies above
  // every capital and dot).
  static void cell_style(int points = 10, int flags = 0) {
    CurrentTextStyle = TextStyle{};
    CurrentTextStyle.m_TextColour = kWhite;
    CurrentTextStyle.m_BackColour = kBlue;
    CurrentTextStyle.m_PointSize = points;
    CurrentTextStyle.m_Flags = flags;
  }
};

struct Box {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // right, bottom exclusive
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

// Where the bitmap is no longer white, in image coordinates.
Box painted(const OBitmap& b) {
  Box box;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (get(b, x, y) == kWhite) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

bool measure(OBitmap& b, const char* text, int* cx, int* cy) { return b.MeasureText(text, *cx, *cy); }

TEST_F(Text, StyleStartsAsTenPointArialBlackOnWhite) {
  for (const TextStyle& s : {TextStyle{}, CurrentTextStyle}) {
    EXPECT_EQ(s.m_TextColour, 0);
    EXPECT_EQ(s.m_BackColour, 0xFFFFFF);
    EXPECT_EQ(s.m_Flags, 0);
    EXPECT_EQ(s.m_CharSet, 1);
    EXPECT_EQ(s.m_PointSize, 10);
    EXPECT_STREQ(s.m_FaceName, "Arial");
  }
  EXPECT_EQ(sizeof TextStyle{}.m_FaceName, 32u);
}

TEST_F(Text, FaceNameKeepsThirtyOneCharacters) {
  TextStyle s;
  text_style::set_face_name(s, std::string(40, 'x'));
  EXPECT_EQ(std::string(s.m_FaceName), std::string(31, 'x'));
  text_style::set_face_name(s, "Tahoma");
  EXPECT_STREQ(s.m_FaceName, "Tahoma");
  EXPECT_EQ(s.m_FaceName[7], 0) << "the old name's tail is cleared";
}

TEST_F(Text, StyleAsksForACharacterHeightWeightAndFlags) {
  const struct {
    int points, dpi, flags, height, weight;
    bool italic, underline;
  } cases[] = {
      {10, 96, 0, -13, 400, false, false}, {10, 120, 0, -17, 400, false, false},
      {9, 96, 5, -12, 700, false, true},   {10, 96, 8, -13, 400, false, false},
      {18, 96, 2, -24, 400, true, false},  {14, 96, 15, -19, 700, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi, flags " << c.flags);
    TextStyle s;
    s.m_PointSize = c.points;
    s.m_Flags = c.flags;
    s.m_CharSet = 204;
    const plat::FontRequest r = text_style::font_request(s, c.dpi);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.weight, c.weight);
    EXPECT_EQ(r.italic, c.italic);
    EXPECT_EQ(r.underline, c.underline);
    EXPECT_EQ(r.charset, 204);
    EXPECT_EQ(r.face, "Arial");
  }
  TextStyle unterminated;
  std::memset(unterminated.m_FaceName, 'y', sizeof unterminated.m_FaceName);
  EXPECT_EQ(text_style::font_request(unterminated, 96).face, std::string(32, 'y'));
}

// A point size far below zero asks for a cell height; one whose height is
// INT_MIN is held at the largest one instead of overflowing.
TEST_F(Text, HugePointSizesAskForClampedHeights) {
  const struct {
    int points, height;
  } cases[] = {{-10, 13}, {-1610612736, INT_MAX}, {INT_MIN, 1}, {1610612736, 1}};
  for (const auto& c : cases) {
    TextStyle s;
    s.m_PointSize = c.points;
    EXPECT_EQ(text_style::font_request(s, 96).height, c.height) << c.points;
  }
}

TEST_F(Text, FlagsFiveGiveABoldUnderlinedUprightFont) {
  OBitmap b(4, 4);
  CurrentTextStyle.m_Flags = 5;
  const auto bold = plat::create_font(text_style::font_request(CurrentTextStyle, 96));
  EXPECT_TRUE(plat::font_metrics(*bold).bold);
  EXPECT_TRUE(plat::font_metrics(*bold).underline);
  EXPECT_FALSE(plat::font_metrics(*bold).italic);
  int bold_cx = 0, cy = 0, plain_cx = 0;
  ASSERT_TRUE(measure(b, "Options", &bold_cx, &cy));
  CurrentTextStyle.m_Flags = 8;
  ASSERT_TRUE(measure(b, "Options", &plain_cx, &cy));
  EXPECT_GT(bold_cx, plain_cx) << "the bold face is wider";
  const auto plain = plat::create_font(text_style::font_request(CurrentTextStyle, 96));
  EXPECT_FALSE(plat::font_metrics(*plain).bold);
  EXPECT_FALSE(plat::font_metrics(*plain).underline);
  EXPECT_FALSE(plat::font_metrics(*plain).italic);
}

TEST_F(Text, MeasureFollowsTheScreenResolution) {
  OBitmap b(4, 4);
  int cx = 0, cy = 0;
  ASSERT_TRUE(measure(b, "Vorlix", &cx, &cy));
  EXPECT_EQ(cy, 15) << "10 pt at 96 dpi";
  hl::faults().dpi = 120;
  ASSERT_TRUE(measure(b, "Vorlix", &cx, &cy));
  const auto font = plat::create_font(text_style::font_request(CurrentTextStyle, 120));
  ASSERT_EQ(plat::font_metrics(*font).ppem, 17);
  int font_cx = 0, font_cy = 0;
  plat::text_extent(*font, "Vorlix", &font_cx, &font_cy);
  EXPECT_EQ(cx, font_cx);
  EXPECT_EQ(cy, 19) << "10 pt at 120 dpi";
}

TEST_F(Text, MeasureWithTheSyntheticFont) {
  hl::use_synthetic_font(true);
  OBitmap b(4, 4);
  int cx = 0, cy = 0;
  ASSERT_TRUE(measure(b, "abc", &cx, &cy));
  EXPECT_EQ(cx, 21);
  EXPECT_EQ(cy, 15);
  ASSERT_TRUE(measure(b, "", &cx, &cy));
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 15);
}

TEST_F(Text, MeasureFailsWithoutScreenContextOrSection) {
  OBitmap with_pixels(8, 8);
  OBitmap empty;
  int cx = 123, cy = 456;
  EXPECT_FALSE(measure(empty, "abc", &cx, &cy));
  EXPECT_EQ(cx, 123);
  EXPECT_EQ(cy, 456);
  hl::faults().screen_dc_missing = true;
  EXPECT_FALSE(measure(with_pixels, "abc", &cx, &cy));
  EXPECT_EQ(cx, 123);
  EXPECT_EQ(cy, 456);
  CurrentTextStyle.m_BackColour = kBlue;
  with_pixels.DrawText("abc", 0, 1);
  EXPECT_EQ(painted(with_pixels), Box{}) << "nothing drawn either";
}

TEST_F(Text, MeasureFailsForABitmapWhoseSectionFailed) {
  hl::faults().dib_fail_all = true;
  OBitmap b(8, 8);
  ASSERT_TRUE(b.m_Failed);
  int cx = 123, cy = 456;
  EXPECT_FALSE(measure(b, "abc", &cx, &cy));
  EXPECT_EQ(cx, 123);
  b.DrawText("abc", 0, 1);  // nothing to draw into, and no crash
}

TEST_F(Text, TwoLettersOnBlueFillTheWholeCell) {
  OBitmap b(40, 30);
  CurrentTextStyle.m_BackColour = kBlue;
  int cx = 0, cy = 0;
  ASSERT_TRUE(measure(b, "Hi", &cx, &cy));
  b.DrawText("Hi", 5, 6);
  // Section row 6 is image row 5 in a bitmap as tall as its section.
  const Box cell{5, 5, 5 + cx, 5 + cy};
  EXPECT_EQ(painted(b), cell);
  int ink = 0;
  for (int y = cell.top; y < cell.bottom; ++y) {
    for (int x = cell.left; x < cell.right; ++x) {
      const uint32_t p = get(b, x, y);
      ASSERT_EQ(p & 0xFFFF00, 0u) << "black glyphs on blue at " << x << ", " << y;
      if ((p & 0xFF) < 0x80) ++ink;
    }
  }
  EXPECT_GT(ink, 0) << "the glyphs are drawn over the cell";
  EXPECT_EQ(get(b, cell.left, cell.top), 0x0000FFu);
  EXPECT_EQ(get(b, cell.right - 1, cell.bottom - 1), 0x0000FFu);
}

TEST_F(Text, BlueTextHasBlueGlyphs) {
  OBitmap b(40, 30);
  CurrentTextStyle.m_TextColour = kBlue;
  b.DrawText("Hi", 0, 1);
  int cx = 0, cy = 0;
  ASSERT_TRUE(measure(b, "Hi", &cx, &cy));
  int strong = 0;
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      // Blue first in memory; between white and blue only red and green fall.
      const uint8_t* p = at(b, x, y);
      ASSERT_EQ(p[0], 0xFF) << x << ", " << y;
      ASSERT_EQ(p[1], p[2]) << x << ", " << y;
      if (p[2] < 0x60) ++strong;
    }
  }
  EXPECT_GT(strong, 0);
}

TEST_F(Text, SectionRowZeroIsTheSpareRow) {
  cell_style();
  int cx = 0, cy = 0;
  OBitmap probe(4, 4);
  ASSERT_TRUE(measure(probe, "Hi", &cx, &cy));

  OBitmap at_one(30, 20);
  at_one.DrawText("Hi", 2, 1);
  EXPECT_EQ(painted(at_one), (Box{2, 0, 2 + cx, cy})) << "the cell's top row is image row 0";

  OBitmap at_zero(30, 20);
  at_zero.DrawText("Hi", 2, 0);
  EXPECT_EQ(painted(at_zero), (Box{2, 0, 2 + cx, cy - 1})) << "the cell's top row went to the spare row";
  const uint8_t* spare = at_zero.Pixels() + 20 * at_zero.Stride();
  EXPECT_EQ(spare[3 * 2], 0xFF);
  EXPECT_EQ(spare[3 * 2 + 2], 0x00);
  EXPECT_EQ(spare[3 * 1], 0x00) << "left of the cell the spare row keeps its zeros";
}

TEST_F(Text, TextLandsAtTheBitmapsPlaceInASharedSection) {
  cell_style();
  int cx = 0, cy = 0;
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(70, 20));
  OBitmap left(30, 20, section), right(40, 20, section);
  ASSERT_EQ(right.m_Data->m_PlaceX, 30);
  ASSERT_TRUE(measure(right, "Hi", &cx, &cy));
  right.DrawText("Hi", 2, 1);
  EXPECT_EQ(painted(right), (Box{2, 0, 2 + cx, cy}));
  EXPECT_EQ(painted(left), Box{});
  // The clip is the section's, not the bitmap's: text runs on into the
  // neighbour as it would on a shared device context.
  left.DrawText("Hi", 28, 1);
  EXPECT_EQ(painted(left), (Box{28, 0, 30, cy}));
  EXPECT_EQ(get(right, 0, 0), 0x0000FFu);
}

TEST_F(Text, RowsCountFromTheTopOfTheSectionNotOfTheBitmap) {
  cell_style();
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(50, 20));
  OBitmap short_frame(20, 8, section);
  // Image row 0 of an 8-row frame is memory row 7, section row 20 - 7.
  short_frame.DrawText("Hi", 0, 13);
  const Box box = painted(short_frame);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 8);
}

TEST_F(Text, MeasuredExtentIsThePaintedCell) {
  const struct {
    int points, flags;
    const char* text;
  } cases[] = {
      {10, 0, "Hello World"}, {9, 1, "Options"}, {14, 4, "Top-10 table"}, {16, 0, "\x80 caf\xE9"}, {18, 5, "Vorlix"}, {12, 2, "fjord"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << ", " << c.points << " pt, flags " << c.flags);
    cell_style(c.points, c.flags);
    OBitmap b(200, 40);
    int cx = 0, cy = 0;
    ASSERT_TRUE(measure(b, c.text, &cx, &cy));
    b.DrawText(c.text, 3, 4);
    EXPECT_EQ(painted(b), (Box{3, 3, 3 + cx, 3 + cy}));
    EXPECT_EQ(get(b, 3, 3), 0x0000FFu);
  }
}

TEST_F(Text, OpeningAScopeClosesTheOpenOne) {
  OBitmap a(8, 8), b(8, 8), empty;
  EXPECT_TRUE(a.BeginDraw());
  EXPECT_NE(a.m_SavedObject, nullptr);
  EXPECT_TRUE(b.BeginDraw());
  EXPECT_NE(b.m_SavedObject, nullptr);
  b.SelectStyleFont();
  b.EndDraw();
  EXPECT_EQ(b.m_SavedObject, nullptr);
  EXPECT_FALSE(empty.BeginDraw());
  hl::faults().screen_dc_missing = true;
  EXPECT_FALSE(a.BeginDraw());
  a.EndDraw();
  a.SelectStyleFont();  // no scope: nothing to select into
  a.ReleaseStyleFont();
}

// The scope holds the section it draws into: a bitmap dropped with its scope
// open leaves no dangling pixels (the sanitizer build checks the memory).
TEST_F(Text, BitmapDroppedWithItsScopeOpen) {
  CurrentTextStyle.m_BackColour = kBlue;
  auto dropped = std::make_unique<OBitmap>(8, 8);
  ASSERT_TRUE(dropped->BeginDraw());
  dropped->SelectStyleFont();
  dropped.reset();
  OBitmap next(30, 20);
  next.DrawText("Hi", 0, 1);
  EXPECT_EQ(get(next, 0, 0), 0x0000FFu);
}

}  // namespace
}  // namespace image_test
