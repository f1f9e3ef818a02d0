// Shared pixel records and shared sections: who keeps what alive. Freed
// memory and leaks are caught by the sanitizer build; the counts are checked
// here.

#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

using PixelSharing = ImageTest;

TEST_F(PixelSharing, CopiesShareOnePicture) {
  auto* original = new OBitmap(2, 1);
  original->m_Transparency = 40;
  original->m_ColourKey = 0x123456;
  original->m_OffsetX = 3;
  original->m_OffsetY = 4;
  original->m_FrameAction = 2;
  OBitmap copy(original);
  EXPECT_FALSE(copy.m_Failed);
  EXPECT_EQ(copy.m_Data, original->m_Data);
  EXPECT_EQ(copy.m_Data->m_ShareCount, 1);
  EXPECT_EQ(copy.m_Transparency, 40);
  EXPECT_EQ(copy.m_ColourKey, 0x123456);
  EXPECT_EQ(copy.m_OffsetX, 3);
  EXPECT_EQ(copy.m_OffsetY, 4);
  EXPECT_EQ(copy.m_FrameAction, 0) << "the frame action is not shared";

  put(copy, 1, 0, 0x00AA00);
  EXPECT_EQ(get(*original, 1, 0), 0x00AA00u) << "one picture";
  delete original;
  EXPECT_EQ(copy.m_Data->m_ShareCount, 0);
  EXPECT_EQ(read(copy), (Image{{0xFFFFFF, 0x00AA00}}));
}

TEST_F(PixelSharing, RecreatingOneSharerLeavesTheOtherItsPixels) {
  OBitmap a(1, 1);
  put(a, 0, 0, 0x0A0B0C);
  OBitmap b(&a);
  ASSERT_TRUE(b.Create(3, 3, 0));
  EXPECT_NE(a.m_Data, b.m_Data);
  EXPECT_EQ(a.m_Data->m_ShareCount, 0);
  EXPECT_EQ(get(a, 0, 0), 0x0A0B0Cu);
  b.Reset();
  EXPECT_EQ(get(a, 0, 0), 0x0A0B0Cu);
}

TEST_F(PixelSharing, ShareDataReplacesThePicture) {
  OBitmap a(1, 1), b(2, 2);
  put(a, 0, 0, 0x010203);
  EXPECT_FALSE(b.ShareData(nullptr));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_TRUE(b.ShareData(&a));
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(get(b, 0, 0), 0x010203u);
  EXPECT_TRUE(b.ShareData(&a)) << "sharing again changes nothing";
  EXPECT_EQ(a.m_Data->m_ShareCount, 1);
  EXPECT_TRUE(a.ShareData(&a));
  EXPECT_EQ(a.m_Data->m_ShareCount, 1);
}

// The last sharer of every frame lets the section go: the holder's claim is
// what is left.
TEST_F(PixelSharing, SharersCountAsOneSectionUser) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(10, 2));
  section->AddUser();
  {
    OBitmap frame(4, 2, section);
    OBitmap copy1(&frame), copy2(&frame);
    EXPECT_EQ(section->m_Users, 2);
  }
  EXPECT_EQ(section->m_Users, 1);
  DibSection::Release(section);
}

// --- sections ---------------------------------------------------------------

using SharedSection = ImageTest;

TEST_F(SharedSection, FramesSitSideBySide) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(60, 8));
  OBitmap a(10, 8, section), b(20, 5, section), c(30, 8, section);
  ASSERT_FALSE(a.m_Failed || b.m_Failed || c.m_Failed);
  EXPECT_EQ(a.m_Data->m_PlaceX, 0);
  EXPECT_EQ(b.m_Data->m_PlaceX, 10);
  EXPECT_EQ(c.m_Data->m_PlaceX, 30);
  EXPECT_EQ(section->m_NextColumn, 60);
  EXPECT_EQ(section->m_Users, 3);
  EXPECT_EQ(b.Pixels(), section->m_Bits + 30);
  EXPECT_EQ(b.Stride(), 180);

  a.m_FillColour = 0x0000AA;
  b.m_FillColour = 0x00BB00;
  c.m_FillColour = 0xCC0000;
  a.Fill();
  b.Fill();
  c.Fill();
  // Memory row 0 holds the bottom rows of all three.
  const uint8_t* row = section->m_Bits;
  EXPECT_EQ(row[3 * 9], 0xAA);
  EXPECT_EQ(row[3 * 10 + 1], 0xBB);
  EXPECT_EQ(row[3 * 29 + 1], 0xBB);
  EXPECT_EQ(row[3 * 30 + 2], 0xCC);
  // Row 5 is above the 5-row frame b.
  EXPECT_EQ(section->m_Bits[5 * 180 + 3 * 15], 0);
  EXPECT_EQ(get(b, 0, 0), 0x00BB00u);
}

TEST_F(SharedSection, FrameThatDoesNotFitIsRefused) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(50, 20));
  OBitmap a(30, 20, section);
  ASSERT_FALSE(a.m_Failed);
  const struct {
    int width, height;
  } too_big[] = {{30, 20}, {21, 1}, {20, 21}, {-1, 5}};
  for (const auto& c : too_big) {
    OBitmap b;
    EXPECT_FALSE(b.Create(c.width, c.height, 0, section)) << c.width << " x " << c.height;
    EXPECT_TRUE(b.m_Failed);
    EXPECT_FALSE(b.HasPixels());
    EXPECT_EQ(section->m_NextColumn, 30);
    EXPECT_EQ(section->m_Users, 1);
    b.Fill();  // must not reach the section
  }
  OBitmap fits(20, 20, section);
  EXPECT_FALSE(fits.m_Failed);
  EXPECT_EQ(fits.m_Data->m_PlaceX, 30);
  // Nothing of the refused frames' fills reached the section.
  EXPECT_EQ(get(a, 29, 0), 0xFFFFFFu);
}

TEST_F(SharedSection, FailedSectionFailsItsFrames) {
  plat::headless::faults().dib_fail_all = true;
  auto* section = new DibSection;
  EXPECT_FALSE(section->Create(20, 20));
  OBitmap a(10, 10, section);
  EXPECT_TRUE(a.m_Failed);
  EXPECT_EQ(section->m_Users, 1) << "the record holds it until it goes";
}

// A holder (a sprite container) makes the section and frames in it, then
// drops its claim; the frames keep the section alive.
TEST_F(SharedSection, HolderMayLetGoBeforeItsFrames) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(20, 4));
  section->AddUser();
  auto* a = new OBitmap(10, 4, section);
  OBitmap b(10, 4, section);
  EXPECT_EQ(section->m_Users, 3);
  DibSection::Release(section);
  EXPECT_EQ(section->m_Users, 2);
  delete a;
  EXPECT_EQ(section->m_Users, 1);
  b.m_FillColour = 0x010203;
  b.Fill();
  EXPECT_EQ(get(b, 9, 3), 0x010203u);
}

// The frames go first; the holder keeps the section for frames to come.
TEST_F(SharedSection, HolderKeepsItAfterItsFrames) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(20, 4));
  section->AddUser();
  {
    OBitmap a(10, 4, section);
    OBitmap copy(&a);
  }
  EXPECT_EQ(section->m_Users, 1);
  {
    OBitmap later(10, 4, section);
    EXPECT_FALSE(later.m_Failed);
    EXPECT_EQ(later.m_Data->m_PlaceX, 10);
  }
  EXPECT_EQ(section->m_Users, 1);
  DibSection::Release(section);  // the last user: the section goes now
}

// The frame is the section's last user when it is made again in it.
TEST_F(SharedSection, RecreatingTheLastFrameKeepsTheSection) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(20, 4));
  section->AddUser();
  OBitmap a(5, 4, section);
  DibSection::Release(section);
  ASSERT_EQ(section->m_Users, 1);
  ASSERT_TRUE(a.Create(5, 4, 0x010203, section));
  EXPECT_EQ(section->m_Users, 1);
  EXPECT_EQ(a.m_Data->m_PlaceX, 5);
  EXPECT_EQ(get(a, 4, 3), 0x010203u);
  // Refused in it as its last user: the section goes with the old record.
  EXPECT_FALSE(a.Create(30, 4, -1, section));
  EXPECT_TRUE(a.m_Failed);
}

TEST_F(SharedSection, OwnSectionGoesWithItsRecord) {
  OBitmap a(5, 5);
  DibSection* own = a.m_Data->m_Section;
  EXPECT_EQ(own->m_Users, 1);
  EXPECT_EQ(a.m_Data->m_PlaceX, 0);
  ASSERT_TRUE(a.Create(6, 6));  // the first section is freed here
  EXPECT_EQ(a.m_Data->m_Section->m_Users, 1);
}

}  // namespace
}  // namespace image_test
