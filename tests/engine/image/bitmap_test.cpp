// Memory layout, creation and its failures, Fill and the colour key.

#include <cstring>

#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

using BitmapLayout = ImageTest;

// A row takes three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 bytes and
// gets 16, while width 4 needs exactly 12. The size counts the spare row too, so height 3
// allocates four strides.
TEST_F(BitmapLayout, StrideRoundsRowsUpToFourBytes) {
  const struct {
    int width, stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {800, 2400}};
  for (const auto& c : cases) {
    OBitmap b(c.width, 3);
    ASSERT_FALSE(b.m_Failed);
    const plat::DibMemory& dib = *b.m_Data->m_Section->m_Dib;
    EXPECT_EQ(b.Stride(), c.stride) << "width " << c.width;
    EXPECT_EQ(dib.rows, 4) << "one spare row above the image";
    EXPECT_EQ(dib.size, size_t{4} * c.stride);
  }
}

TEST_F(BitmapLayout, ImageRowsLieBottomUpBlueFirst) {
  OBitmap b(2, 3);
  ASSERT_FALSE(b.m_Failed);
  const uint8_t* bits = b.m_Data->m_Section->m_Bits;
  EXPECT_EQ(b.Pixels(), bits);
  // Three different bytes, so that a swap of channels shows.
  b.m_FillColour = 0x112233;
  const plat::Rect top_right{1, 0, 2, 1};
  b.Fill(&top_right);
  // Image row 0 is memory row h - 1 = 2; stride 8.
  const uint8_t* p = bits + 2 * 8 + 3;
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
  EXPECT_EQ(bits[0], 0xFF) << "bottom-left stays white";
}

// The spare row starts at height * stride, here byte 24, right after image row 0 in memory. Both
// the white fill at creation and Fill must leave it zero, because BlitBilinear mixes the top image
// row with it at fractional positions and a coloured row would bleed in.
TEST_F(BitmapLayout, SpareRowStaysOutOfTheImage) {
  OBitmap b(3, 2);
  b.m_FillColour = 0x0000FF;
  b.Fill();
  const uint8_t* spare = b.m_Data->m_Section->m_Bits + 2 * b.Stride();
  for (int i = 0; i < b.Stride(); ++i) EXPECT_EQ(spare[i], 0) << "byte " << i;
  EXPECT_EQ(get(b, 2, 0), 0x0000FFu);
}

TEST_F(BitmapLayout, NewBitmapIsWhiteAndCreateTakesTheFill) {
  OBitmap b(2, 2);
  EXPECT_EQ(read(b), (Image{{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}}));
  ASSERT_TRUE(b.Create(1, 1, 0x123456));
  EXPECT_EQ(b.m_FillColour, 0x123456);
  EXPECT_EQ(get(b, 0, 0), 0x123456u);
  ASSERT_TRUE(b.Create(1, 1, -1));
  EXPECT_EQ(get(b, 0, 0), 0x123456u) << "-1 keeps the fill colour";
}

// Right and bottom are exclusive: {-2, -2, 2, 1} is cut to columns 0 and 1 of row 0. Empty,
// reversed and wholly outside rectangles draw nothing.
TEST_F(BitmapLayout, FillIsClippedToTheBitmap) {
  const struct {
    plat::Rect rect;
    Image expected;
  } cases[] = {
      {{-2, -2, 2, 1}, {{7, 7, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {{3, 2, 9, 9}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 7}}},
      {{1, 1, 3, 2}, {{0, 0, 0, 0}, {0, 7, 7, 0}, {0, 0, 0, 0}}},
      {{2, 2, 2, 3}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {{3, 0, 1, 3}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {{4, 0, 9, 3}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    OBitmap b;
    ASSERT_TRUE(b.Create(4, 3, 0));
    b.m_FillColour = 7;
    b.Fill(&c.rect);
    EXPECT_EQ(read(b), c.expected) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                   << c.rect.bottom;
  }
}

// The key is read from the pixel at the time of the call, and a value wider than 24 bits is not
// masked.
TEST_F(BitmapLayout, ColourKeyMinusOneTakesTheTopLeftPixel) {
  OBitmap b(2, 2);
  paint(b, {{0xFF0000, 0x000001}, {0x00FF00, 0x0000FF}});
  b.SetColourKey(-1);
  EXPECT_EQ(b.m_ColourKey, 0xFF0000);
  b.SetColourKey(0x1234567);
  EXPECT_EQ(b.m_ColourKey, 0x1234567) << "other values are stored unchanged";
}

// Each field is first moved off its default, so a field that Reset forgot would show.
TEST_F(BitmapLayout, ResetGivesAnEmptyBitmapWithDefaults) {
  OBitmap b(3, 3);
  b.m_OffsetX = 4;
  b.m_OffsetY = 5;
  b.m_FrameAction = 3;
  b.m_ActionParam1 = 1;
  b.m_ActionParam2 = 2;
  b.m_FillColour = 0;
  b.m_Transparency = 9;
  b.m_ColourKey = 0x10;
  ASSERT_TRUE(b.CreateAlphaPlane());
  b.Reset();
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_FALSE(b.HasPixels());
  EXPECT_EQ(b.AlphaPlane(), nullptr);
  EXPECT_EQ(b.m_OffsetX + b.m_OffsetY + b.m_FrameAction + b.m_ActionParam1 + b.m_ActionParam2, 0);
  EXPECT_EQ(b.m_FillColour, 0xFFFFFF);
  EXPECT_EQ(b.m_Transparency, 0);
  EXPECT_EQ(b.m_ColourKey, -1);
}

// Plane rows have no padding: 3 x 2 gives (2 + 1) * 3 + 1 = 10 bytes. All start at 255, the level
// at which a blit leaves the destination alone.
TEST_F(BitmapLayout, NewPlaneIsOneSpareRowAndByteLargerAndClear) {
  OBitmap b(3, 2);
  ASSERT_TRUE(b.CreateAlphaPlane());
  const uint8_t* plane = b.AlphaPlane();
  for (int i = 0; i < 3 * 3 + 1; ++i) EXPECT_EQ(plane[i], 255) << "byte " << i;
}

// --- creation failures -------------------------------------------------------

using BitmapCreation = ImageTest;

// Expects a bitmap whose creation failed. The blits at the end have no checks of their own: they
// must simply return, with the failed bitmap as source and then as destination.
void expect_unusable(OBitmap& b) {
  EXPECT_TRUE(b.m_Failed);
  EXPECT_FALSE(b.HasPixels());
  EXPECT_EQ(b.Pixels(), nullptr);
  // Everything that would touch pixels quietly does nothing.
  b.Fill();
  b.SetColourKey(-1);
  // There is no top-left pixel to read, so the key stays at -1.
  EXPECT_EQ(b.m_ColourKey, -1);
  EXPECT_FALSE(b.CreateAlphaPlane());
  OBitmap other(4, 4);
  other.Blit(&b, 0, 0);
  b.Blit(&other, 0, 0);
}

TEST_F(BitmapCreation, FailsWhenTheSectionCannotBeMade) {
  plat::headless::faults().dib_fail_all = true;
  OBitmap b(10, 10);
  expect_unusable(b);
  // The fault is still set, so Create reports the failure through its result as well.
  EXPECT_FALSE(b.Create(5, 5));
}

TEST_F(BitmapCreation, FailsWithoutAScreenContext) {
  plat::headless::faults().screen_dc_missing = true;
  OBitmap b(10, 10);
  expect_unusable(b);
  // The missing context is noticed before a section is asked for.
  EXPECT_EQ(plat::headless::records().dib_creations, 0);
}

// Only the second section creation fails: the first bitmap is untouched, and the retry, which is
// the third, succeeds and clears the flag.
TEST_F(BitmapCreation, FlagTellsAboutTheLastCreation) {
  plat::headless::faults().dib_fail_at = 2;
  OBitmap first(2, 2);
  OBitmap second(2, 2);
  EXPECT_FALSE(first.m_Failed);
  EXPECT_TRUE(second.m_Failed);
  EXPECT_TRUE(second.Create(2, 2));
  EXPECT_FALSE(second.m_Failed);
  EXPECT_EQ(get(second, 1, 1), 0xFFFFFFu);
}

TEST_F(BitmapCreation, ZeroSizeFails) {
  OBitmap b(0, 5);
  EXPECT_TRUE(b.m_Failed);
}

// A byte count that wraps in 32 bits to something small must be refused, not
// allocated small: 65536 x 21845 needs 21846 rows of 196608 bytes, which is
// 2^32 + 327680.
TEST_F(BitmapCreation, SizesBeyondTwoGigabytesAreRefused) {
  // The wrapped count, 327680, is positive even as a signed 32-bit number, so a test for a
  // negative size would not catch it; the product has to be formed in a wider type or bounded
  // beforehand.
  OBitmap b(65536, 21845);
  EXPECT_TRUE(b.m_Failed);
  EXPECT_FALSE(b.HasPixels());
  EXPECT_FALSE(b.CreateAlphaPlane());
}

}  // namespace
}  // namespace image_test
