// Zoom sets: a picture rendered over black and over white becomes scaled
// frames whose transparency plane tells where the renderings differ.

#include <memory>

#include "tests/engine/clip/clip_test_util.h"

namespace clip_test {
namespace {

using ZoomSet = ClipTest;

// The pair as a sprite container delivers it: both frames side by side in
// one shared section, so each frame's rows are the section's stride apart.
struct Pair {
  std::unique_ptr<OClip> clip;
  Pair(int size, int black, int white) : clip(new OClip(new DibSection)) {
    clip->m_Section->Create(2 * size + 3, size);
    clip->AddFrame(solid(size, size, black, clip->m_Section));
    clip->AddFrame(solid(size, size, white, clip->m_Section));
  }
  OBitmap& over_black() const { return *clip->m_Frames[0]; }
  OBitmap& over_white() const { return *clip->m_Frames[1]; }
};

TEST_F(ZoomSet, BlackWhitePairGivesPlaneAndColours) {
  Pair pair(8, 0x336699, 0x336699);
  put(pair.over_black(), 2, 3, 0x404040);  // half see-through grey
  put(pair.over_white(), 2, 3, 0xBFBFBF);
  put(pair.over_black(), 5, 5, 0x000000);  // fully see-through
  put(pair.over_white(), 5, 5, 0xFFFFFF);
  put(pair.over_black(), 7, 0, 0x102030);  // opaque corner
  put(pair.over_white(), 7, 0, 0x102030);

  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(8, 8, 1));
  ASSERT_EQ(zoom->m_FrameCount, 1);
  const OBitmap& f = *zoom->m_Frames[0];
  ASSERT_EQ(f.Width(), 10);
  ASSERT_EQ(f.Height(), 10);
  ASSERT_NE(f.AlphaPlane(), nullptr);
  EXPECT_EQ(f.m_OffsetX, 0);
  EXPECT_EQ(f.m_OffsetY, 0);
  EXPECT_EQ(f.m_ColourKey, 0x000000) << "keyed on its black frame";
  EXPECT_EQ(f.m_Data->m_Section->m_Width, 10);
  EXPECT_EQ(f.m_Data->m_Section->m_Height, 10);

  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(plane(f, i, 0), 255);
    EXPECT_EQ(plane(f, 0, i), 255);
    EXPECT_EQ(plane(f, i, 9), 255);
    EXPECT_EQ(plane(f, 9, i), 255);
  }
  // The picture sits one pixel in from the top-left.
  EXPECT_EQ(plane(f, 3, 4), 127);
  EXPECT_EQ(get(f, 3, 4), 0x7F7F7Fu) << "un-premultiplied: 0x40 * 255 / 128";
  EXPECT_EQ(plane(f, 6, 6), 255);
  EXPECT_EQ(plane(f, 8, 1), 0);
  EXPECT_EQ(get(f, 8, 1), 0x102030u);
  EXPECT_EQ(plane(f, 1, 1), 0);
  EXPECT_EQ(get(f, 1, 1), 0x336699u);
  EXPECT_EQ(get(f, 8, 8), 0x336699u);
}

TEST_F(ZoomSet, SmallSizesAllBecomeEightAndSitSideBySide) {
  Pair pair(4, 0xFF0000, 0xFF0000);
  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(5, 7, 1));
  ASSERT_EQ(zoom->m_FrameCount, 3);
  EXPECT_EQ(zoom->m_Section, nullptr);
  const DibSection* section = zoom->m_Frames[0]->m_Data->m_Section;
  EXPECT_EQ(section->m_Width, 30);
  EXPECT_EQ(section->m_Height, 10);
  for (int i = 0; i < 3; ++i) {
    const OBitmap& f = *zoom->m_Frames[i];
    EXPECT_EQ(f.Width(), 10);
    EXPECT_EQ(f.m_Data->m_Section, section);
    EXPECT_EQ(f.m_Data->m_PlaceX, 10 * i);
    EXPECT_EQ(f.m_OffsetX, 0) << "not smaller than the 7-pixel box";
    EXPECT_EQ(get(f, 5, 5), 0xFF0000u);
    EXPECT_EQ(plane(f, 5, 5), 0);
  }
}

TEST_F(ZoomSet, SmallerFramesAreCentredInTheBox) {
  Pair pair(12, 0x204060, 0x204060);
  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(8, 12, 4));
  ASSERT_EQ(zoom->m_FrameCount, 2);
  const OBitmap& small = *zoom->m_Frames[0];
  const OBitmap& large = *zoom->m_Frames[1];
  EXPECT_EQ(small.Width(), 10);
  EXPECT_EQ(small.m_OffsetX, 1);
  EXPECT_EQ(small.m_OffsetY, 1);
  EXPECT_EQ(large.Width(), 14);
  EXPECT_EQ(large.m_OffsetX, 0);
  EXPECT_EQ(small.m_Data->m_Section->m_Width, 24);
  EXPECT_EQ(small.m_Data->m_Section->m_Height, 14);
  // 12 -> 8 weighs each output sample 4095/4096 per axis, which truncates
  // every channel one step down; the same size copies exactly.
  EXPECT_EQ(get(small, 4, 4), 0x1F3F5Fu);
  EXPECT_EQ(get(large, 4, 4), 0x204060u);
  EXPECT_EQ(zoom->m_Width, 14);
}

TEST_F(ZoomSet, OddWidthIsSmoothedWithItsPair) {
  Pair pair(9, 0xFFFFFF, 0xFFFFFF);  // an opaque white square
  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(9, 9, 1));
  ASSERT_EQ(zoom->m_FrameCount, 1);
  const OBitmap& f = *zoom->m_Frames[0];
  ASSERT_EQ(f.Width(), 11);
  // Over black the smoothed edge mixes white with the black frame; over
  // white it stays white. The edge therefore turns into see-through white.
  struct Expect {
    int x, y, level;
    uint32_t colour;
  };
  for (const Expect& e : {Expect{0, 0, 255, 0x000000}, Expect{1, 1, 192, 0xFFFFFF}, Expect{1, 5, 128, 0xFFFFFF},
                          Expect{10, 5, 128, 0xFFFFFF}, Expect{10, 10, 192, 0xFFFFFF},
                          Expect{5, 5, 0, 0xFFFFFF}}) {
    EXPECT_EQ(plane(f, e.x, e.y), e.level) << e.x << "," << e.y;
    EXPECT_EQ(get(f, e.x, e.y), e.colour) << e.x << "," << e.y;
  }
}

TEST_F(ZoomSet, NoPairOrNoSizesGiveAnEmptyClip) {
  OClip single;
  single.AddFrame(solid(8, 8));
  std::unique_ptr<OClip> a(single.BuildZoomSet(8, 8, 1));
  EXPECT_EQ(a->m_FrameCount, 0);

  Pair pair(8, 0, 0);
  std::unique_ptr<OClip> b(pair.clip->BuildZoomSet(9, 8, 1));
  EXPECT_EQ(b->m_FrameCount, 0);
}

TEST_F(ZoomSet, FailedCopiesAreSkipped) {
  Pair pair(8, 0x123456, 0x123456);
  plat::headless::faults().dib_fail_all = true;
  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(8, 10, 1));
  EXPECT_EQ(zoom->m_FrameCount, 0);  // and the section made for them is freed
}

TEST_F(ZoomSet, StepBelowOneIsTakenAsOne) {
  Pair pair(8, 0x123456, 0x123456);
  std::unique_ptr<OClip> zoom(pair.clip->BuildZoomSet(8, 9, 0));
  EXPECT_EQ(zoom->m_FrameCount, 2);
}

}  // namespace
}  // namespace clip_test
