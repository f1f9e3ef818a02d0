// System fonts: face resolution, the cell and advance metrics the game's
// layouts depend on, and the pixels text_out writes. Pixel checks assert the
// cell's geometry and colours, never the antialiased bytes of a glyph, which
// vary between FreeType versions.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "plat/dib.h"
#include "plat/font.h"
#include "platform/headless/headless.h"

namespace {

namespace hl = plat::headless;

// The three bytes differ and none is 0, and no test draws in this colour, so a pixel that still
// reads as kPaper was not painted.
constexpr uint32_t kPaper = 0x102030;  // what text_out has not touched
constexpr char kLiberationHint[] =
    "\"Arial\" must resolve to Liberation Sans: install the package fonts-liberation2 (scripts/deps)";

// A negative height asks for that many pixels per em, a positive one for the height of the whole
// cell: -13 and 15 both end at 13 ppem with a 15 pixel cell.
plat::FontRequest request(int height, const char* face = "Arial", int weight = 400, bool italic = false,
                          bool underline = false) {
  plat::FontRequest r;
  r.height = height;
  r.weight = weight;
  r.italic = italic;
  r.underline = underline;
  r.face = face;
  return r;
}

// The row g is a device row and a pixel takes three bytes. Nothing is checked here, so callers
// keep x below the width and g below d.rows.
uint8_t* pixel(const plat::DibMemory& d, int x, int g) { return plat::device_row(d, g) + 3 * x; }

// The bytes lie blue, green, red in memory and come back as 0xRRGGBB: 30 20 10 reads as 0x102030,
// the order in which text_out takes its colours.
uint32_t get(const plat::DibMemory& d, int x, int g) {
  const uint8_t* p = pixel(d, x, g);
  return p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
}

// A section whose every pixel (spare row included) is kPaper; padding and
// guard bytes stay 0.
std::unique_ptr<plat::DibMemory> paper(int width, int height) {
  auto d = plat::allocate_dib_24(width, height);
  for (int g = 0; g < d->rows; ++g) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = pixel(*d, x, g);
      p[0] = kPaper & 0xFF;
      p[1] = (kPaper >> 8) & 0xFF;
      p[2] = kPaper >> 16;
    }
  }
  return d;
}

// Starts at -1, a size no test expects, so a text_extent that leaves a field unwritten is noticed.
struct Extent {
  int cx = -1, cy = -1;
};

Extent extent(const plat::Font& font, std::string_view text) {
  Extent e;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // helper has one to return.
  EXPECT_TRUE(plat::text_extent(font, text, &e.cx, &e.cy));
  return e;
}

// The switch to the synthetic font outlives a test, so it is reset on both sides; otherwise a test
// that turns it on would change the metrics of the next one.
class Fonts : public testing::Test {
 protected:
  void SetUp() override { hl::reset(); }
  void TearDown() override { hl::reset(); }
};

TEST(MulDiv, RoundsToNearestHalvesAwayFromZero) {
  // 10 * 96 / 72 is 13.33 and gives 13, 10 * 120 / 72 is 16.67 and gives 17, and -3 / 2 goes to
  // -2, not -1. The product must not be cut to 32 bits: INT_MAX * INT_MAX / INT_MAX comes back
  // whole. A zero divisor and a result too large for an int both give -1.
  const struct {
    int a, b, c, expected;
  } cases[] = {
      {10, 96, 72, 13},  {10, 120, 72, 17}, {9, 96, 72, 12},   {18, 96, 72, 24},
      {-10, 96, 72, -13}, {10, -96, 72, -13}, {-10, -96, -72, -13},
      {3, 1, 2, 2},      {-3, 1, 2, -2},    {5, 1, 4, 1},      {7, 1, 4, 2},
      {1, 1, 0, -1},     {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, 2, 1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::mul_div(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

TEST_F(Fonts, ArialResolvesToLiberationSansWhateverTheCase) {
  for (const char* face : {"Arial", "arial", "ARIAL"}) {
    for (const int weight : {400, 700}) {
      for (const bool italic : {false, true}) {
        SCOPED_TRACE(testing::Message() << face << " weight " << weight << " italic " << italic);
        const auto font = plat::create_font(request(-13, face, weight, italic));
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(plat::resolved_family(*font), "Liberation Sans") << kLiberationHint;
        const plat::FontMetrics m = plat::font_metrics(*font);
        EXPECT_EQ(m.bold, weight == 700);
        EXPECT_EQ(m.italic, italic);
        EXPECT_FALSE(m.synthetic);
      }
    }
  }
}

TEST_F(Fonts, PointSizesAt96DpiGiveTheWindowsCells) {
  // Points become pixels per em first: 14 * 96 / 72 is 18.67, so 19. The cell is taller than the
  // em, being ascent plus descent: 12 + 3 = 15 at 13 ppem.
  const struct {
    int points, ppem, cell, ascent;
  } cases[] = {{9, 12, 14, 11}, {10, 13, 15, 12}, {14, 19, 21, 17}, {16, 21, 23, 19}, {18, 24, 27, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " pt");
    const auto font = plat::create_font(request(-plat::mul_div(c.points, 96, 72)));
    ASSERT_EQ(plat::resolved_family(*font), "Liberation Sans") << kLiberationHint;
    const plat::FontMetrics m = plat::font_metrics(*font);
    EXPECT_EQ(m.ppem, c.ppem);
    EXPECT_EQ(m.height, c.cell);
    EXPECT_EQ(m.ascent, c.ascent);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_EQ(extent(*font, "Vorlix").cy, c.cell);
  }
}

TEST_F(Fonts, PositiveHeightIsTheCellHeight) {
  // The way back from the 10 point case above: a cell of 15 belongs to 13 ppem, where a height of
  // -15 would ask for 15 ppem.
  const auto font = plat::create_font(request(15));
  ASSERT_EQ(plat::resolved_family(*font), "Liberation Sans") << kLiberationHint;
  EXPECT_EQ(plat::font_metrics(*font).ppem, 13);
  EXPECT_EQ(plat::font_metrics(*font).height, 15);
}

// Liberation Sans has Arial's design widths, so these hold for any version.
TEST_F(Fonts, AdvancesAreRoundedDesignWidthsWithoutKerning) {
  const auto font = plat::create_font(request(-13));
  ASSERT_EQ(plat::resolved_family(*font), "Liberation Sans") << kLiberationHint;
  // "A" is 8.67 px wide at 13 ppem and advances 9. Rounding is done per glyph, so "AVAV" is 4 * 9
  // = 36, although the exact sum of 34.68 would round to 35. The bytes 0x80 and 0xE9 each count as
  // one character, which they would not as UTF-8. Empty text has no width but keeps the full cell
  // height.
  const struct {
    const char* text;
    int cx;
  } cases[] = {{"A", 9}, {"i", 3}, {"W", 12}, {"\x80", 7}, {"\xE9", 7}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Extent e = extent(*font, c.text);
    EXPECT_EQ(e.cx, c.cx);
    EXPECT_EQ(e.cy, 15);
  }
  // A kerned pair in the face: text is laid out glyph by glyph.
  EXPECT_EQ(extent(*font, "AVAV").cx, 2 * extent(*font, "A").cx + 2 * extent(*font, "V").cx);
  EXPECT_EQ(extent(*font, "Te").cx, extent(*font, "T").cx + extent(*font, "e").cx);
}

TEST_F(Fonts, BoldFromWeight600) {
  // 599 and 600 stand on either side of the limit. Weight 0, which Windows reads as "don't care",
  // gives the regular face.
  const struct {
    int weight;
    bool bold;
  } cases[] = {{0, false}, {400, false}, {599, false}, {600, true}, {700, true}, {900, true}};
  for (const auto& c : cases) {
    const auto font = plat::create_font(request(-13, "Arial", c.weight));
    EXPECT_EQ(plat::font_metrics(*font).bold, c.bold) << "weight " << c.weight;
  }
  // The bold face is wider: "i" 3.61 px against 2.89 px.
  EXPECT_EQ(extent(*plat::create_font(request(-13, "Arial", 700)), "i").cx, 4);
}

// Which family steps in is left open; the test asks only that it has a name, a height and a width
// for text.
TEST_F(Fonts, UnknownFaceIsSubstituted) {
  const auto font = plat::create_font(request(-13, "No Such Face Anywhere"));
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(plat::resolved_family(*font).empty());
  EXPECT_GT(plat::font_metrics(*font).height, 0);
  EXPECT_GT(extent(*font, "abc").cx, 0);
}

TEST_F(Fonts, OneRequestSharesOneCacheEntry) {
  const auto a = plat::create_font(request(-13));
  const auto b = plat::create_font(request(-13, "arial"));
  const auto underlined = plat::create_font(request(-13, "Arial", 400, false, true));
  // The face name is compared without regard to case, while underline makes an entry of its own.
  // All three fonts are still held here, so equal addresses cannot come from a freed entry's
  // memory being used again.
  EXPECT_EQ(&a->entry(), &b->entry());
  EXPECT_NE(&a->entry(), &underlined->entry());
  EXPECT_TRUE(plat::font_metrics(*underlined).underline);
  EXPECT_FALSE(plat::font_metrics(*a).underline);
}

TEST_F(Fonts, TextOutPaintsTheCellThenBlendsTheGlyphs) {
  const auto font = plat::create_font(request(-13));
  const Extent e = extent(*font, "Hi");
  auto d = paper(40, 30);
  const int x0 = 3, y0 = 4;
  plat::text_out(*font, *d, x0, y0, "Hi", 0xFF0000, 0x0000FF);
  // Holds the lowest blue value seen in the cell. Red and blue add up to about 255, so the less
  // blue a pixel has, the more text colour it took.
  int reddest = 255;
  for (int g = 0; g < d->rows; ++g) {
    for (int x = 0; x < d->width; ++x) {
      const uint32_t p = get(*d, x, g);
      const bool in_cell = x >= x0 && x < x0 + e.cx && g >= y0 && g < y0 + e.cy;
      if (!in_cell) {
        ASSERT_EQ(p, kPaper) << "outside the cell at " << x << ", " << g;
        continue;
      }
      // Between the back colour (blue) and the text colour (red).
      const int red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      // Both colours have no green, so a blend of them has none either. The sum of red and blue
      // may be off by one from rounding.
      ASSERT_EQ(green, 0) << x << ", " << g;
      ASSERT_NEAR(red + blue, 255, 1) << x << ", " << g;
      reddest = std::min(reddest, blue);
    }
  }
  // Below 64 of blue means more than 190 of red, so at least one pixel is mostly ink. The exact
  // value depends on the antialiasing.
  EXPECT_LT(reddest, 64) << "the glyphs are inked in the text colour";
  // No ink of "Hi" reaches these three corners, so they show the plain back colour and prove that
  // the fill goes out to the edges of the cell.
  for (const auto& [x, g] : {std::pair{x0, y0}, {x0 + e.cx - 1, y0}, {x0, y0 + e.cy - 1}}) {
    EXPECT_EQ(get(*d, x, g), 0x0000FFu) << "cell corner " << x << ", " << g;
  }
}

// Rows of the cell that are wholly the text colour.
int solid_rows(const plat::DibMemory& d, int x0, int y0, Extent e, uint32_t colour, int* first) {
  // The row stored in first counts from the top of the cell and is set at the first solid row
  // only; with no solid row it keeps the caller's value. An extent of width 0 would count every
  // row as solid.
  int count = 0;
  for (int g = y0; g < y0 + e.cy; ++g) {
    bool solid = true;
    for (int x = x0; x < x0 + e.cx && solid; ++x) solid = get(d, x, g) == colour;
    if (solid && count++ == 0) *first = g - y0;
  }
  return count;
}

TEST_F(Fonts, UnderlineSpansTheCellBelowTheBaseline) {
  for (const int points : {10, 18}) {
    SCOPED_TRACE(testing::Message() << points << " pt");
    // 10 points gives -13 and 18 points gives -24.
    const int height = -plat::mul_div(points, 96, 72);
    for (const bool underline : {false, true}) {
      const auto font = plat::create_font(request(height, "Arial", 400, false, underline));
      const Extent e = extent(*font, "AHA");
      // The paper must hold the whole cell, since solid_rows reads all of it through the unchecked
      // get: at 18 points that is 27 rows from row 1, within 40.
      auto d = paper(60, 40);
      plat::text_out(*font, *d, 1, 1, "AHA", 0x000000, 0xFFFFFF);
      int first = -1;
      const int rows = solid_rows(*d, 1, 1, e, 0x000000, &first);
      if (!underline) {
        // No row of the letters alone fills the width of the cell, so a solid row in the other
        // pass can only be the underline.
        EXPECT_EQ(rows, 0);
        continue;
      }
      EXPECT_GE(rows, 1);
      // Rows 0 to ascent - 1 lie above the baseline, so at 10 points the underline may start at
      // row 12 at the earliest.
      EXPECT_GE(first, plat::font_metrics(*font).ascent) << "below the baseline";
    }
  }
}

TEST_F(Fonts, SyntheticFontHasFixedMetrics) {
  hl::use_synthetic_font(true);
  // Bold adds one pixel to the advance at height -13 and leaves the cell as it is. At height -1
  // the cell has no rows at all, yet each character still advances by 1.
  const struct {
    int height, weight, ascent, descent, advance;
  } cases[] = {{-13, 400, 12, 3, 7}, {-13, 700, 12, 3, 8}, {-24, 400, 23, 6, 12}, {-1, 400, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " weight " << c.weight);
    const auto font = plat::create_font(request(c.height, "Arial", c.weight));
    const plat::FontMetrics m = plat::font_metrics(*font);
    EXPECT_TRUE(m.synthetic);
    EXPECT_EQ(plat::resolved_family(*font), "Synthetic");
    EXPECT_EQ(m.ascent, c.ascent);
    EXPECT_EQ(m.descent, c.descent);
    // The blank advances like a letter, so four characters at height -13 measure 28 by 15.
    const Extent e = extent(*font, "ab c");
    EXPECT_EQ(e.cx, 4 * c.advance);
    EXPECT_EQ(e.cy, c.ascent + c.descent);
  }
}

// The whole picture of synthetic text, from the rule in plat/font.h.
TEST_F(Fonts, SyntheticTextIsBoxesOnTheCell) {
  hl::use_synthetic_font(true);
  const auto font = plat::create_font(request(-13, "Arial", 400, false, true));
  auto d = paper(30, 20);
  const int x0 = 2, y0 = 1;
  plat::text_out(*font, *d, x0, y0, "a b", 0x00FF00, 0x0000FF);
  for (int g = 0; g < d->rows; ++g) {
    for (int x = 0; x < d->width; ++x) {
      const int cx = x - x0, cy = g - y0;
      uint32_t expected = kPaper;
      // Three characters of 7 pixels make 21, and ascent 12 plus descent 3 make 15.
      if (cx >= 0 && cx < 21 && cy >= 0 && cy < 15) {
        const int column = cx % 7;
        // Character 1 of "a b" is the blank. For x = 12, cx is 10, which is column 3 of character
        // 1, so no box is drawn there.
        const bool blank = cx / 7 == 1;
        const bool ink = !blank && column >= 1 && column <= 5 && cy >= 2 && cy < 12;
        // The underline ignores the character and its columns, so it runs on under the blank and
        // through the gaps between the boxes.
        const bool underline = cy == 13;
        expected = ink || underline ? 0x00FF00 : 0x0000FF;
      }
      ASSERT_EQ(get(*d, x, g), expected) << x << ", " << g;
    }
  }
}

// Tabs and carriage returns inside a word: a blank's room, the cell's
// background, no ink, in both the test font and a real face.
TEST_F(Fonts, TabAndCarriageReturnAreBlanksWithoutInk) {
  for (const bool synthetic : {true, false}) {
    hl::use_synthetic_font(synthetic);
    for (const int weight : {400, 700}) {
      SCOPED_TRACE(testing::Message() << (synthetic ? "synthetic" : "Liberation") << " weight " << weight);
      const auto font = plat::create_font(request(-19, "Arial", weight));
      const int blank = extent(*font, " ").cx;
      for (const char* text : {"\t", "\r", "\t\r\t"}) {
        const Extent e = extent(*font, text);
        // A tab does not jump to a tab stop and a carriage return does not go back to the start:
        // "\t\r\t" is simply three blanks wide.
        EXPECT_EQ(e.cx, blank * static_cast<int>(std::strlen(text)));
        auto d = paper(60, 40);
        plat::text_out(*font, *d, 2, 3, text, 0x000000, 0x0000FF);
        for (int g = 0; g < d->rows; ++g) {
          for (int x = 0; x < d->width; ++x) {
            const bool in_cell = x >= 2 && x < 2 + e.cx && g >= 3 && g < 3 + e.cy;
            // The match is exact, so even a faint pixel of a missing-glyph box would fail here.
            ASSERT_EQ(get(*d, x, g), in_cell ? 0x0000FFu : kPaper) << x << ", " << g;
          }
        }
      }
      EXPECT_EQ(extent(*font, "a\tb").cx, extent(*font, "a b").cx);
    }
  }
}

TEST_F(Fonts, TextIsClippedToTheSectionsDeviceRows) {
  hl::use_synthetic_font(true);
  const auto font = plat::create_font(request(-13));
  auto d = paper(10, 6);
  const std::vector<uint8_t> before(d->bits, d->bits + d->size + plat::kDibGuardBytes);
  // A cell larger than the section on every side covers all of it, the spare
  // row (device row 0) included, and nothing more.
  plat::text_out(*font, *d, -3, -2, "abcdefgh", 0x000000, 0xABCDEF);
  for (int g = 0; g < d->rows; ++g) {
    for (int x = 0; x < d->width; ++x) EXPECT_NE(get(*d, x, g), kPaper) << x << ", " << g;
    // Ten pixels fill 30 bytes and DIB rows are padded to a multiple of four, so a fill that runs
    // past the width lands in these bytes first.
    for (int i = 3 * d->width; i < d->stride; ++i) {
      EXPECT_EQ(plat::device_row(*d, g)[i], 0) << "padding of device row " << g;
    }
  }
  for (size_t i = d->size; i < d->size + plat::kDibGuardBytes; ++i) EXPECT_EQ(d->bits[i], 0);
  // Far outside: nothing at all.
  auto e = paper(10, 6);
  // The cell is 21 by 15. Each position misses the section, some by a single pixel: x 10 is just
  // right of it, y 7 just below its last row 6, and at y -15 the cell ends at row -1. The INT_MIN
  // and INT_MAX positions would overflow if the cell's far edge were added up in an int.
  for (const auto& [x, y] : {std::pair{-100, 0}, {10, 0}, {0, 7}, {0, -15}, {INT_MIN, INT_MIN}, {INT_MAX, 0}}) {
    plat::text_out(*font, *e, x, y, "abc", 0, 0xFFFFFF);
  }
  for (int g = 0; g < e->rows; ++g) {
    for (int x = 0; x < e->width; ++x) ASSERT_EQ(get(*e, x, g), kPaper) << x << ", " << g;
  }
}

TEST_F(Fonts, ResetTurnsTheSyntheticFontOff) {
  hl::use_synthetic_font(true);
  EXPECT_TRUE(plat::font_metrics(*plat::create_font(request(-13))).synthetic);
  hl::reset();
  // The same request as before the reset, so this also shows that a synthetic entry is not handed
  // out again for it.
  const auto font = plat::create_font(request(-13));
  EXPECT_FALSE(plat::font_metrics(*font).synthetic);
  EXPECT_EQ(plat::resolved_family(*font), "Liberation Sans") << kLiberationHint;
}

// Glyphs of the largest size take half a megabyte each in the test font; a
// few hundred of them make the cache start over at the next new request,
// while fonts already made keep their entry.
TEST_F(Fonts, GlyphBytesBoundTheCache) {
  hl::use_synthetic_font(true);
  const auto large = plat::create_font(request(-1024));
  const auto small = plat::create_font(request(-13));
  // The counterpart of the check below: until the cache starts over, the same request finds the
  // same entry.
  EXPECT_EQ(&plat::create_font(request(-13))->entry(), &small->entry());
  std::string all;
  for (int c = 0x21; c < 0x100; ++c) all += static_cast<char>(c);
  // Measuring is enough to load the glyphs, here 223 of them (0x21 to 0xFF), or about 110 MB at
  // half a megabyte each.
  const int cx = extent(*large, all).cx;
  // The glyph bytes are weighed only when a new request comes in, so a height not asked for before
  // is needed here.
  plat::create_font(request(-14));
  EXPECT_NE(&plat::create_font(request(-13))->entry(), &small->entry()) << "the cache started over";
  EXPECT_EQ(extent(*large, all).cx, cx);
}

TEST_F(Fonts, FontsOutliveTheirCacheEntries) {
  const auto kept = plat::create_font(request(-13));
  const int cx = extent(*kept, "Vorlix").cx;
  // Enough other requests to make the cache start over.
  for (int h = -20; h > -320; --h) plat::create_font(request(h));
  // The loop above made 300 fonts of different heights, -20 to -319. The kept font must still
  // measure, and below still draw, without its place in the cache.
  EXPECT_EQ(extent(*kept, "Vorlix").cx, cx);
  auto d = paper(60, 20);
  plat::text_out(*kept, *d, 0, 1, "Vorlix", 0, 0xFFFFFF);
  // The top left pixel of the cell, drawn from row 1, has the white back colour, so text_out did
  // paint.
  EXPECT_EQ(get(*d, 0, 1), 0xFFFFFFu);
}

}  // namespace
