// Bitmaps made from others: the transparency plane from a pair of
// renderings, copies and the smoothed enlargement.

#include <cstring>

#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

using MakeAlphaFromPair = ImageTest;

// Each level is the smallest of the three channel distances between the two renderings, and each
// colour is black * 255 / (255 - level), truncated. For "smallest difference counts" the distances
// are 30, 80 and 200, so the level is 30 and the divisor 225: 10, 20 and 40 become 11, 22 and 45,
// which is 0x0B162D. The saturating case has white darker than black, so it also pins that the
// distance is taken without its sign. The clear case would divide by zero, and its colour must
// stay 0.
TEST_F(MakeAlphaFromPair, HandComputedLevelsAndColours) {
  const struct {
    const char* name;
    uint32_t black, white;
    uint8_t level;
    uint32_t colour;
  } cases[] = {
      {"opaque", 0x102030, 0x102030, 0, 0x102030},
      {"clear", 0x000000, 0xFFFFFF, 255, 0x000000},
      {"100: 50 * 255 / 155", 0x323232, 0x969696, 100, 0x525252},
      {"smallest difference counts", 0x0A1428, 0x2864F0, 30, 0x0B162D},
      // 200 * 255 / 155 = 329 would wrap to 73.
      {"saturates instead of wrapping", 0xC8C8C8, 0x646464, 100, 0xFFFFFF},
      {"254: 1 * 255 / 1", 0x010101, 0xFFFFFF, 254, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    OBitmap black(1, 1), white(1, 1);
    put(black, 0, 0, c.black);
    put(white, 0, 0, c.white);
    ASSERT_TRUE(black.MakeAlphaFromPair(&white)) << c.name;
    EXPECT_EQ(plane(black, 0, 0), c.level) << c.name;
    EXPECT_EQ(get(black, 0, 0), c.colour) << c.name;
    EXPECT_EQ(get(white, 0, 0), c.white) << c.name;
  }
}

// Four different grey levels over black give each pixel its own level, so a flipped or shifted row
// shows.
TEST_F(MakeAlphaFromPair, PlaneRowsFollowThePixelRows) {
  OBitmap black(2, 2), white(2, 2);
  paint(black, {{0, 0}, {0, 0}});
  paint(white, {{0x0A0A0A, 0x141414}, {0x1E1E1E, 0x282828}});
  ASSERT_TRUE(black.MakeAlphaFromPair(&white));
  const uint8_t* p = black.AlphaPlane();
  // Bottom image row first, then the top row, the spare row and byte.
  const uint8_t expected[] = {30, 40, 10, 20, 255, 255, 255};
  // All seven bytes are compared, 2 * (2 + 1) + 1, so the spare row and byte must hold 255 as
  // well.
  EXPECT_EQ(std::memcmp(p, expected, sizeof expected), 0);
}

// A refused pair must leave the bitmap as it was, with no plane and its pixel unchanged.
TEST_F(MakeAlphaFromPair, SizesMustMatch) {
  OBitmap black(2, 2), white(2, 3);
  put(black, 0, 0, 0x101010);
  EXPECT_FALSE(black.MakeAlphaFromPair(&white));
  EXPECT_EQ(black.AlphaPlane(), nullptr);
  EXPECT_EQ(get(black, 0, 0), 0x101010u);
}

// Equal pixels give level 0, so a 7 left over from the old plane would show.
TEST_F(MakeAlphaFromPair, ReplacesAnOldPlane) {
  OBitmap black(1, 1), white(1, 1);
  ASSERT_TRUE(black.CreateAlphaPlane());
  plane(black, 0, 0) = 7;
  put(black, 0, 0, 0);
  put(white, 0, 0, 0);
  ASSERT_TRUE(black.MakeAlphaFromPair(&white));
  EXPECT_EQ(plane(black, 0, 0), 0);
}

// --- CopyFrom -----------------------------------------------------------------

class CopyFrom : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    // The source is the middle frame of a shared section, so the copy must
    // use the source's own place and stride.
    section = new DibSection;
    ASSERT_TRUE(section->Create(9, 2));
    // This frame takes columns 0 to 2 and pushes the source to column 3; a copy that started at
    // the section's first column would read the wrong pixels.
    before.Create(3, 2, 0, section);
    source.Create(3, 2, 0, section);
    paint(source, {{0x111111, 0x00FF00, 0x222222}, {0x333333, 0x444444, 0x00FF00}});
    source.m_ColourKey = 0x00FF00;
    // The destination's fill, key and transparency differ from the source's, so the tests can tell
    // whose values a copy uses or overwrites.
    dst.m_FillColour = 0x0000FF;
    dst.m_ColourKey = 0x77;
    dst.m_Transparency = 5;
  }

  DibSection* section = nullptr;
  OBitmap before, source, dst;
};

TEST_F(CopyFrom, KeyPixelsTakeTheFillColour) {
  ASSERT_TRUE(dst.CopyFrom(&source));
  EXPECT_EQ(read(dst), (Image{{0x111111, 0x0000FF, 0x222222}, {0x333333, 0x444444, 0x0000FF}}));
  EXPECT_NE(dst.m_Data->m_Section, section) << "a section of its own";
  EXPECT_EQ(dst.m_ColourKey, 0x77);
  EXPECT_EQ(dst.m_Transparency, 5);
  EXPECT_EQ(dst.AlphaPlane(), nullptr);
}

TEST_F(CopyFrom, CopiesThePlane) {
  ASSERT_TRUE(source.CreateAlphaPlane());
  // Ten bytes cover the two rows of three, the spare row and the extra byte, each with its own
  // value so that a shift is caught.
  for (int i = 0; i < 3 * 3 + 1; ++i) source.AlphaPlane()[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(dst.CopyFrom(&source));
  ASSERT_NE(dst.AlphaPlane(), nullptr);
  EXPECT_NE(dst.AlphaPlane(), source.AlphaPlane());
  EXPECT_EQ(std::memcmp(dst.AlphaPlane(), source.AlphaPlane(), 10), 0);
}

// At transparency 128 not even the pixels that miss the key are copied or blended; the result is
// the destination's fill throughout.
TEST_F(CopyFrom, TranslucentSourceLeavesTheFill) {
  source.m_Transparency = 128;
  ASSERT_TRUE(dst.CopyFrom(&source));
  EXPECT_EQ(read(dst), (Image(2, std::vector<uint32_t>(3, 0x0000FF))));
}

TEST_F(CopyFrom, UnusableSources) {
  OBitmap empty;
  EXPECT_FALSE(dst.CopyFrom(&empty));
  EXPECT_FALSE(dst.CopyFrom(nullptr));
}

// The pixels must be read before the old storage is given up, since source and destination are one
// object here.
TEST_F(CopyFrom, FromItself) {
  source.m_FillColour = 0xABCDEF;
  ASSERT_TRUE(source.CopyFrom(&source));
  EXPECT_NE(source.m_Data->m_Section, section);
  EXPECT_EQ(read(source), (Image{{0x111111, 0xABCDEF, 0x222222}, {0x333333, 0x444444, 0xABCDEF}}));
}

// --- Smooth ---------------------------------------------------------------------

using Smooth = ImageTest;

TEST_F(Smooth, MeansOfFourInsideAFrameOfFill) {
  // Blue 10x + 100y; red 3 on a checkerboard, so that the means truncate.
  OBitmap src(3, 3);
  // Blue peaks at 20 + 200 = 220, so it never carries into green.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) put(src, x, y, (10 * x + 100 * y) | (((x + y) % 2 * 3) << 16));
  src.m_FillColour = 0x00AB00;
  OBitmap out;
  out.Smooth(&src);
  ASSERT_EQ(out.Width(), 4);
  ASSERT_EQ(out.Height(), 4);
  EXPECT_EQ(out.m_FillColour, 0x00AB00);
  const uint32_t f = 0x00AB00;
  // Inner pixel (1, 1) averages source pixels (0, 0) to (1, 1): blue (0 + 10 + 100 + 110) / 4 =
  // 55, red (3 + 3) / 4 = 1 after truncation.
  EXPECT_EQ(read(out), (Image{{f, f, f, f},
                              {f, 0x010000 | 55, 0x010000 | 65, f},
                              {f, 0x010000 | 155, 0x010000 | 165, f},
                              {f, f, f, f}}));
}

// A single pixel has no block of four to average, so the 2 x 2 result is fill alone.
TEST_F(Smooth, OnePixelSourceIsAllFrame) {
  OBitmap src(1, 1);
  src.m_FillColour = 0x123456;
  OBitmap out;
  out.Smooth(&src);
  EXPECT_EQ(read(out), (Image{{0x123456, 0x123456}, {0x123456, 0x123456}}));
}

}  // namespace
}  // namespace image_test
