// OBitmap::Blit: every drawing mode by hand-computed pixels, then placement
// and clipping.

#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

constexpr int kNone = -1;

struct ModeCase {
  const char* name;
  uint32_t src, dst;
  int transparency;
  int key;
  int plane;  // level of the source pixel, kNone: no plane
  uint32_t expected;
};

// Blend: s + ((d - s) * t >> 8), the shift rounding toward minus infinity.
const ModeCase kModes[] = {
    {"keyed copy", 0x0A0B0C, 0x010203, 0, -1, kNone, 0x0A0B0C},
    {"keyed, key pixel kept out", 0x00FF00, 0x010203, 0, 0x00FF00, kNone, 0x010203},
    {"keyed, other pixel copied", 0x0A0B0C, 0x010203, 0, 0x00FF00, kNone, 0x0A0B0C},
    {"blend 1 rounds down: 10 over 9", 0x0A0A0A, 0x090909, 1, -1, kNone, 0x090909},
    {"blend 128: 200 over 0", 0xC8C8C8, 0x000000, 128, -1, kNone, 0x646464},
    {"blend 255 still blends", 0x000000, 0xFFFFFF, 255, -1, kNone, 0xFEFEFE},
    {"blend 64 per channel", 0x102030, 0x302010, 64, -1, kNone, 0x182028},
    {"blend, key pixel kept out", 0x123456, 0x010203, 128, 0x123456, kNone, 0x010203},
    {"silhouette 256", 0x0A0B0C, 0x010203, 256, -1, kNone, 0xCCCCFF},
    {"silhouette 1000", 0x0A0B0C, 0x010203, 1000, -1, kNone, 0xCCCCFF},
    {"silhouette for negatives", 0x0A0B0C, 0x010203, -1, -1, kNone, 0xCCCCFF},
    {"silhouette, key pixel kept out", 0x0A0B0C, 0x010203, 256, 0x0A0B0C, kNone, 0x010203},
    {"plane 0 copies and ignores the key", 0x00FF00, 0x010203, 0, 0x00FF00, 0, 0x00FF00},
    {"plane 255 leaves the destination", 0x0A0B0C, 0x010203, 0, -1, 255, 0x010203},
    {"plane 127 + 128 = 255 leaves it", 0x0A0B0C, 0x010203, 128, -1, 127, 0x010203},
    {"plane 100 + 28 blends at 128", 0xC8C8C8, 0x000000, 28, -1, 100, 0x646464},
    {"plane 1 blends: 10 over 9", 0x0A0A0A, 0x090909, 0, -1, 1, 0x090909},
    {"plane 0 - 1 leaves it", 0x0A0B0C, 0x010203, -1, -1, 0, 0x010203},
    {"plane 10 - 10 copies", 0x0A0B0C, 0x010203, -10, -1, 10, 0x0A0B0C},
    {"plane 200 + 100 leaves it", 0x0A0B0C, 0x010203, 100, -1, 200, 0x010203},
};

using BlitModes = ImageTest;

TEST_F(BlitModes, HandComputedPixels) {
  for (const ModeCase& c : kModes) {
    OBitmap src(1, 1), dst(1, 1);
    put(src, 0, 0, c.src);
    put(dst, 0, 0, c.dst);
    src.m_Transparency = c.transparency;
    src.m_ColourKey = c.key;
    dst.m_FillColour = 0xCCCCFF;
    if (c.plane != kNone) {
      ASSERT_TRUE(src.CreateAlphaPlane());
      plane(src, 0, 0) = static_cast<uint8_t>(c.plane);
    }
    dst.Blit(&src, 0, 0);
    EXPECT_EQ(get(dst, 0, 0), c.expected) << c.name;
  }
}

TEST_F(BlitModes, SilhouetteWritesTheFillColourBlueFirst) {
  OBitmap src(2, 1), dst(2, 1);
  paint(src, {{0x000000, 0x777777}});
  src.m_ColourKey = 0x777777;
  src.m_Transparency = 256;
  put(dst, 1, 0, 0x010203);
  dst.m_FillColour = 0xCCCCFF;
  dst.Blit(&src, 0, 0);
  const uint8_t* p = at(dst, 0, 0);
  EXPECT_EQ(p[0], 0xFF);
  EXPECT_EQ(p[1], 0xCC);
  EXPECT_EQ(p[2], 0xCC);
  EXPECT_EQ(get(dst, 1, 0), 0x010203u);
}

// A key pixel at the end of every row: the masked 32-bit read must not let
// the following byte (padding, next row) decide.
TEST_F(BlitModes, KeyTestIgnoresTheByteAfterThePixel) {
  OBitmap src(3, 2), dst(3, 2);
  paint(src, {{0x111111, 0x222222, 0x00FF00}, {0x333333, 0x00FF00, 0x00FF00}});
  // Padding bytes after each 9-byte row hold garbage.
  for (int y = 0; y < 2; ++y) at(src, 2, y)[3] = 0xAB;
  src.m_ColourKey = 0x00FF00;
  paint(dst, {{1, 2, 3}, {4, 5, 6}});
  dst.Blit(&src, 0, 0);
  EXPECT_EQ(read(dst), (Image{{0x111111, 0x222222, 3}, {0x333333, 5, 6}}));
}

// --- placement -----------------------------------------------------------------

struct PlaceCase {
  int x, y;
  bool has_rect;
  plat::Rect rect;
  int drawn;  // destination pixels that change
};

const PlaceCase kPlaces[] = {
    {0, 0, false, {}, 9},
    {-1, -1, false, {}, 4},
    {2, 2, false, {}, 4},
    {3, -2, false, {}, 1},
    {-3, 0, false, {}, 0},
    {0, 4, false, {}, 0},
    {4, 0, false, {}, 0},
    {0, 0, true, {1, 0, 3, 2}, 4},
    {1, 1, true, {1, 1, 3, 3}, 4},
    {0, 0, true, {-5, -5, 10, 10}, 9},
    {0, 0, true, {2, 0, 2, 3}, 0},
    {0, 0, true, {3, 0, 1, 3}, 0},
    {0, 0, true, {0, 2, 3, 2}, 0},
};

// Source pixel (sx, sy) has colour 0x10 * (sx + 1) + 0x1000 * (sy + 1).
uint32_t source_colour(int sx, int sy) { return 0x10 * (sx + 1) + 0x1000 * (sy + 1); }

using BlitPlacement = ImageTest;

TEST_F(BlitPlacement, DrawsOnlyTheOverlapOfTheSelectedArea) {
  for (const PlaceCase& c : kPlaces) {
    OBitmap src(3, 3), dst;
    ASSERT_TRUE(dst.Create(4, 4, 0));
    for (int sy = 0; sy < 3; ++sy)
      for (int sx = 0; sx < 3; ++sx) put(src, sx, sy, source_colour(sx, sy));
    dst.Blit(&src, c.x, c.y, c.has_rect ? &c.rect : nullptr);
    int drawn = 0;
    for (int dy = 0; dy < 4; ++dy) {
      for (int dx = 0; dx < 4; ++dx) {
        // Destination (dx, dy) shows source (dx - x, dy - y) when that pixel
        // is in the source and in the rectangle.
        const int sx = dx - c.x, sy = dy - c.y;
        bool shown = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
        if (c.has_rect)
          shown = shown && sx >= c.rect.left && sx < c.rect.right && sy >= c.rect.top && sy < c.rect.bottom;
        const uint32_t expected = shown ? source_colour(sx, sy) : 0;
        EXPECT_EQ(get(dst, dx, dy), expected) << "at (" << c.x << "," << c.y << ") pixel " << dx << "," << dy;
        drawn += shown;
      }
    }
    EXPECT_EQ(drawn, c.drawn) << "at (" << c.x << "," << c.y << ")";
  }
}

// Frames side by side in one section: drawing into the middle one must stay
// inside its columns and rows.
TEST_F(BlitPlacement, StaysInsideAFrameOfASharedSection) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(9, 4));
  OBitmap left, middle, right;
  ASSERT_TRUE(left.Create(3, 4, 0x111111, section));
  ASSERT_TRUE(middle.Create(3, 2, 0x222222, section));
  ASSERT_TRUE(right.Create(3, 4, 0x333333, section));
  OBitmap big;
  ASSERT_TRUE(big.Create(10, 10, 0xABCDEF));
  middle.Blit(&big, -5, -5);
  EXPECT_EQ(read(middle), (Image(2, std::vector<uint32_t>(3, 0xABCDEF))));
  EXPECT_EQ(read(left), (Image(4, std::vector<uint32_t>(3, 0x111111))));
  EXPECT_EQ(read(right), (Image(4, std::vector<uint32_t>(3, 0x333333))));
  // Rows 2 and 3 of the section above the short middle frame are untouched.
  for (int row = 2; row <= 3; ++row) {
    const uint8_t* above = section->m_Bits + row * section->m_Stride + 9;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(above[i], 0) << "row " << row << " byte " << i;
  }
}

TEST_F(BlitPlacement, NoSourceDrawsNothing) {
  OBitmap dst;
  ASSERT_TRUE(dst.Create(2, 2, 0x010101));
  dst.Blit(nullptr, 0, 0);
  OBitmap empty;
  dst.Blit(&empty, 0, 0);
  EXPECT_EQ(read(dst), (Image{{0x010101, 0x010101}, {0x010101, 0x010101}}));
}

}  // namespace
}  // namespace image_test
