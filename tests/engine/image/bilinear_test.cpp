// OBitmap::BlitBilinear: placement, weights, levels and the right edge.

#include <algorithm>

#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

// A 4 x 3 opaque source (stride 12, so no padding after a row): blue 10 + 40x,
// green 20 + 40y, red 0x30.
uint32_t colour(int x, int y) { return (10 + 40 * x) | ((20 + 40 * y) << 8) | (0x30 << 16); }

class BlitBilinear : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    ASSERT_TRUE(src.Create(4, 3));
    ASSERT_EQ(src.Stride(), 12);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) put(src, x, y, colour(x, y));
    ASSERT_TRUE(src.CreateAlphaPlane());
    fill_plane(src, 0);
    ASSERT_TRUE(dst.Create(10, 10, 0));
  }

  // Per channel mean of two pixels at weights 128 and 128.
  static uint32_t mean(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
      out |= ((((a >> shift) & 0xFF) * 128 + ((b >> shift) & 0xFF) * 128) >> 8) << shift;
    return out;
  }

  OBitmap src, dst;
};

// A whole-number x samples one column further right than Blit: destination
// (dx, dy) takes source (dx - 2, dy - 5); the last column, whose neighbour
// would lie beyond the source, repeats source column 3.
TEST_F(BlitBilinear, WholePositionLandsOneColumnLeft) {
  dst.BlitBilinear(&src, 3.0, 5.0);
  for (int dy = 0; dy < 10; ++dy) {
    for (int dx = 0; dx < 10; ++dx) {
      uint32_t expected = 0;
      if (dy >= 5 && dy <= 7 && dx >= 3 && dx <= 6) expected = colour(std::min(dx - 2, 3), dy - 5);
      EXPECT_EQ(get(dst, dx, dy), expected) << dx << "," << dy;
    }
  }
}

TEST_F(BlitBilinear, HalfColumnMixesNeighboursEqually) {
  dst.BlitBilinear(&src, 3.5, 5.0);
  for (int dy = 5; dy <= 7; ++dy) {
    EXPECT_EQ(get(dst, 2, dy), 0u);
    for (int dx = 3; dx <= 6; ++dx)
      EXPECT_EQ(get(dst, dx, dy), mean(colour(dx - 3, dy - 5), colour(std::min(dx - 2, 3), dy - 5)))
          << dx << "," << dy;
    EXPECT_EQ(get(dst, 7, dy), 0u);
  }
  // Blue of row 5 by hand: (10+50)/2, (50+90)/2, (90+130)/2, 130.
  EXPECT_EQ(get(dst, 3, 5) & 0xFF, 30u);
  EXPECT_EQ(get(dst, 6, 5) & 0xFF, 130u);
}

// x = -0.5: working value -1.5, whole part -1, fraction 0.5; destination dx
// mixes source columns dx + 1 and dx + 2.
TEST_F(BlitBilinear, NegativeFractionalPosition) {
  dst.BlitBilinear(&src, -0.5, 0.0);
  EXPECT_EQ(get(dst, 0, 1) & 0xFF, 70u);
  EXPECT_EQ(get(dst, 1, 1) & 0xFF, 110u);
  EXPECT_EQ(get(dst, 2, 1) & 0xFF, 130u);
  EXPECT_EQ(get(dst, 3, 1), 0u);
}

// y = 1.5: fraction 0.5 mixes each row with the image row above it.
TEST_F(BlitBilinear, HalfRowMixesWithTheRowAbove) {
  dst.BlitBilinear(&src, 0.0, 1.5);
  EXPECT_EQ(get(dst, 0, 2), mean(colour(1, 1), colour(1, 0)));
  EXPECT_EQ(get(dst, 0, 3), mean(colour(1, 2), colour(1, 1)));
  EXPECT_EQ((get(dst, 0, 3) >> 8) & 0xFF, 80u);
}

// x = 0.3: weights 76 and 179 (truncated) sum to 255, so flat colours lose a
// little: P 10 and R 50 give (760 + 8950) >> 8 = 37; green 20 gives 19.
TEST_F(BlitBilinear, WeightsAreTruncated) {
  dst.BlitBilinear(&src, 0.3, 0.0);
  EXPECT_EQ(get(dst, 0, 0), 0x2F1325u);
}

TEST_F(BlitBilinear, LevelsBlendWithTheDestination) {
  const struct {
    int plane, transparency;
    uint32_t dst_blue;
  } cases[] = {
      {64, 0, 37},    // 50 + (-50 * 64 >> 8)
      {0, 128, 25},   // 50 + (-50 * 128 >> 8)
      {0, 255, 0},    // level 255: left alone
      {128, 127, 0},  // 128 + 127 = 255: left alone
      {0, -1, 0},     // negative: left alone
      {10, -10, 50},  // 0: copied
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(dst.Create(10, 10, 0));
    fill_plane(src, static_cast<uint8_t>(c.plane));
    src.m_Transparency = c.transparency;
    dst.BlitBilinear(&src, 0.0, 0.0);
    EXPECT_EQ(get(dst, 0, 0) & 0xFF, c.dst_blue) << c.plane << " + " << c.transparency;
  }
}

TEST_F(BlitBilinear, NeedsATransparencyPlane) {
  src.FreeAlphaPlane();
  dst.BlitBilinear(&src, 1.0, 1.0);
  dst.BlitBilinear(nullptr, 1.0, 1.0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(get(dst, x, y), 0u);
}

TEST_F(BlitBilinear, PositionAtOrBeyondTheWidthDrawsNothing) {
  dst.BlitBilinear(&src, 10.0, 0.0);
  dst.BlitBilinear(&src, 0.0, 10.0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(get(dst, x, y), 0u);
}

// --- the right edge ------------------------------------------------------------

// Plane bytes that follow the last column (the next plane row) are clear:
// a read past the edge would make the last column vanish.
TEST_F(BlitBilinear, LastColumnRepeatsItsOwnPlaneByte) {
  plane(src, 0, 1) = 255;  // follows the last byte of image row 2
  plane(src, 0, 0) = 255;  // follows the last byte of image row 1
  dst.BlitBilinear(&src, 0.0, 0.0);
  EXPECT_EQ(get(dst, 3, 2), colour(3, 2));
  EXPECT_EQ(get(dst, 3, 1), colour(3, 1));
}

// The top-right pixel of a section whose stride is exactly three bytes per
// pixel: the bytes after it lie past the section's memory.
TEST_F(BlitBilinear, TopRightCornerStaysInsideTheSection) {
  // An opaque spare plane row, so that the level stays 0.
  std::fill(src.AlphaPlane() + 12, src.AlphaPlane() + 17, 0);
  dst.BlitBilinear(&src, 0.5, 0.5);
  // Top row mixes with the spare row above (zero) at weights 64 each:
  // P (3,0) and U (spare) at 64 + 64, R = P and UR = U at 64 + 64.
  const uint32_t p = colour(3, 0);
  const uint32_t expected = ((p & 0xFF) / 2) | (((p >> 8 & 0xFF) / 2) << 8) | (((p >> 16) / 2) << 16);
  EXPECT_EQ(get(dst, 3, 0), expected);
}

// Frames of a shared section: the column after a frame's last one belongs to
// the next frame and must not bleed into it.
TEST_F(BlitBilinear, LastColumnDoesNotReadTheNextFrame) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(8, 2));
  OBitmap a, b;
  ASSERT_TRUE(a.Create(4, 2, 0x0000AA, section));
  ASSERT_TRUE(b.Create(4, 2, 0x00BB00, section));
  ASSERT_TRUE(a.CreateAlphaPlane());
  fill_plane(a, 0);
  dst.BlitBilinear(&a, 0.0, 0.0);
  EXPECT_EQ(get(dst, 3, 0), 0x0000AAu);
  EXPECT_EQ(get(dst, 3, 1), 0x0000AAu);
}

// A rectangle that ends before the last column still reads the real
// neighbour.
TEST_F(BlitBilinear, RectangleInsideReadsTheRealNeighbour) {
  const plat::Rect first_two{0, 0, 2, 3};
  dst.BlitBilinear(&src, 0.0, 0.0, &first_two);
  EXPECT_EQ(get(dst, 1, 0), colour(2, 0));
  EXPECT_EQ(get(dst, 2, 0), 0u);
}

}  // namespace
}  // namespace image_test
