// Which rectangles the dirty pass collects, how it merges them, and what it
// paints and presents.

#include <memory>

#include "tests/engine/screen/screen_test_util.h"

namespace screen_test {
namespace {

using plat::Rect;
using screen_redraw::merge_rect;

// Runs the dirty pass at three levels: merge_rect on bare lists, CollectClipDirtyRects on single
// clips, and RedrawDirty and RedrawAll on a whole screen whose presents and front pixels are read
// back from the headless window. A clip keeps its last drawn state in m_Redraw, and collecting
// both compares against that state and updates it, so the number and order of calls decide what a
// test sees. The screen tests mostly add clips, activate, let one pass settle, clear the recorded
// presents, and only then make the change under test.
class Redraw : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen.m_DrawMode = EngineDrawMode::Dirty;
    screen.m_BackgroundColour = 0x102030;
  }

  // A clip whose last pass saw it where it is now.
  OClip* recorded(int w, int h, double x, double y) {
    OClip* clip = leaf({pattern(w, h, 7)});
    clip->m_X = x;
    clip->m_Y = y;
    std::vector<Rect> scratch;
    // The rectangles are thrown away; the call is made because it stores the clip's position and
    // look, which turns the new clip into an unchanged one.
    CollectClipDirtyRects(clip, scratch);
    return clip;
  }

  // Not a plain query: a second call without a change in between gives an empty list, unless the
  // clip is marked dirty for every pass.
  std::vector<Rect> collect(OClip* clip) {
    std::vector<Rect> list;
    CollectClipDirtyRects(clip, list);
    return list;
  }

  // Collected rectangles and back buffer pixels are relative to the screen, while presents and
  // front pixels have 8 and 4 added. The origin is not zero so that a forgotten offset shows.
  RecordingEngine screen{&window, 8, 4, 300, 220};
};

TEST_F(Redraw, UnchangedClipGivesNoRectangle) {
  OClip* clip = recorded(20, 20, 5, 5);
  EXPECT_TRUE(collect(clip).empty());
  delete clip;
}

TEST_F(Redraw, MovedClipGivesOneMergedOrTwoRectangles) {
  OClip* big = recorded(20, 20, 0, 0);
  big->m_X = 10;
  // The old place spans x 0 to 20 and the new one 10 to 30, so they overlap and become 0 to 30.
  EXPECT_EQ(collect(big), std::vector<Rect>{Rect({0, 0, 30, 20})});
  OClip* small = recorded(8, 8, 0, 0);
  small->m_X = 10;
  // At 8 pixels wide, a move by 10 leaves a gap from 8 to 10, so the two places stay separate.
  EXPECT_EQ(collect(small), (std::vector<Rect>{{0, 0, 8, 8}, {10, 0, 18, 8}}));
  delete big;
  delete small;
}

TEST_F(Redraw, PositionsAreTruncatedTowardZero) {
  OClip* clip = recorded(8, 8, 3.9, 0);
  EXPECT_EQ(clip->m_Redraw.m_CurX, 3);
  // 3.9 and 3.2 both truncate to 3. Rounding would have stored 4 first and reported this move.
  clip->m_X = 3.2;
  EXPECT_TRUE(collect(clip).empty()) << "a move inside the same pixel changes nothing";
  delete clip;
}

TEST_F(Redraw, HiddenClipGivesItsOldAndItsNewRectangle) {
  OClip* clip = recorded(8, 8, 0, 0);
  clip->m_Visible = 0;
  clip->m_X = 20;
  // The new place is listed although the clip is hidden. That pass also records x 20, which is why
  // showing the clip later gives one rectangle and not two.
  EXPECT_EQ(collect(clip), (std::vector<Rect>{{0, 0, 8, 8}, {20, 0, 28, 8}}));
  EXPECT_EQ(clip->m_Redraw.m_Drawn, 0);
  clip->m_Visible = 1;
  EXPECT_EQ(collect(clip), std::vector<Rect>{Rect({20, 0, 28, 8})}) << "shown again in place";
  delete clip;
}

// Edit fields clear the drawn flag to have their new pixels painted; when
// the field moved as well, its old picture must still go.
TEST_F(Redraw, ClipMarkedForRepaintThatMovedLeavesNoPictureBehind) {
  OClip* clip = recorded(8, 8, 0, 0);
  clip->m_Redraw.m_Drawn = 0;
  clip->m_X = 20;
  // The first rectangle comes from the recorded position, which clearing the flag does not erase.
  EXPECT_EQ(collect(clip), (std::vector<Rect>{{0, 0, 8, 8}, {20, 0, 28, 8}}));
  delete clip;
}

TEST_F(Redraw, NewlyAddedClipGivesOnlyItsCurrentRectangle) {
  OClip* clip = recorded(8, 8, 0, 0);
  screen.AddClip(clip);  // forgets the last drawing
  clip->m_X = 50;
  // Without the reset in AddClip, the place at 0 recorded before would be listed as well.
  EXPECT_EQ(collect(clip), std::vector<Rect>{Rect({50, 0, 58, 8})});
}

TEST_F(Redraw, FrameTransparencyAndTheTwoFlagsMakeAClipDirty) {
  OClip* clip = leaf({pattern(8, 8, 1), pattern(8, 8, 2)});
  std::vector<Rect> scratch;
  CollectClipDirtyRects(clip, scratch);
  // Both frames are 8 by 8 and the clip never moves, so old and new places coincide and each
  // change gives this one rectangle.
  const std::vector<Rect> same{Rect{0, 0, 8, 8}};
  clip->SetFrame(1);
  EXPECT_EQ(collect(clip), same) << "frame";
  EXPECT_TRUE(collect(clip).empty());
  clip->SetTransparency(100);
  EXPECT_EQ(collect(clip), same) << "transparency";
  clip->m_ForceRedraw = 1;
  EXPECT_EQ(collect(clip), same) << "force";
  EXPECT_EQ(collect(clip), same) << "force, every pass";
  // Cleared first, since a forced clip is dirty anyway and would hide whether m_SubPixel has an
  // effect.
  clip->m_ForceRedraw = 0;
  clip->m_SubPixel = 1;
  EXPECT_EQ(collect(clip), same) << "sub-pixel, every pass";
  EXPECT_EQ(collect(clip), same);
  delete clip;
}

TEST_F(Redraw, GroupSignatureSeesAnimationAndFrame) {
  auto* group = new OClip;
  fill_group(*group, 2, 2, 8, 8, 3);
  std::vector<Rect> scratch;
  CollectClipDirtyRects(group, scratch);
  EXPECT_EQ(group->m_Redraw.m_LastSignature, 0);
  group->SetFrame(1, 1);
  EXPECT_EQ(collect(group).size(), 1u);
  // Animation 1 with frame 1 gives 1001, and animation 0 with frame 0 gave 0, so a change of
  // either index alters the value.
  EXPECT_EQ(group->m_Redraw.m_LastSignature, 1001);
  delete group;
}

struct MergeCase {
  const char* name;
  std::vector<Rect> list;
  Rect added;
  std::vector<Rect> result;
};

TEST(MergeRect, Table) {
  // a and b share the corner from 8 to 10, and their bounding box is merged. c touches neither of
  // them: it ends at y 5 while b starts at 8, and it starts at x 15 while a ends at 10. It
  // overlaps only the grown box, so its place in the list matters.
  const Rect a{0, 0, 10, 10}, b{8, 8, 20, 20}, merged{0, 0, 20, 20}, c{15, 0, 25, 5};
  // Right and bottom edges are exclusive, so rectangles meeting at x 10 share no pixel and stay
  // apart. A rectangle of zero or negative width is dropped, even when it lies inside a listed
  // one.
  const MergeCase cases[] = {
      {"disjoint", {a}, {30, 30, 40, 40}, {a, {30, 30, 40, 40}}},
      {"touching edges stay apart", {a}, {10, 0, 20, 10}, {a, {10, 0, 20, 10}}},
      {"overlap grows", {a}, b, {merged}},
      {"the merged rectangle takes in a later one", {merged}, c, {{0, 0, 25, 20}}},
      // c was listed first: b grows past it only after the pass has gone by.
      {"an earlier rectangle reached only after growing stays", {c, a}, b, {c, merged}},
      {"empty is never appended", {a}, {5, 5, 5, 9}, {a}},
      {"empty but overlapping nothing", {}, {3, 3, 2, 9}, {}},
  };
  for (const MergeCase& m : cases) {
    // merge_rect changes the list in place, so it works on a copy of the case's list.
    std::vector<Rect> list = m.list;
    merge_rect(list, m.added);
    EXPECT_EQ(list, m.result) << m.name;
  }
}

TEST_F(Redraw, ListOrderDecidesTheThirdMerge) {
  // Three clips collected in draw-list order: c, a, b keeps c apart.
  auto make = [&](int x, int y, int w, int h) {
    OClip* clip = leaf({pattern(w, h, 5)});
    clip->m_X = x;
    clip->m_Y = y;
    return clip;
  };
  OClip* c = make(15, 0, 10, 5);
  OClip* a = make(0, 0, 10, 10);
  OClip* b = make(8, 8, 12, 12);
  std::vector<Rect> list;
  // One list is shared by the three clips, so rectangles of different clips merge. The clips are
  // new, so each adds just its current place, equal to a, b and c in the table above.
  for (OClip* clip : {c, a, b}) CollectClipDirtyRects(clip, list);
  EXPECT_EQ(list, (std::vector<Rect>{{15, 0, 25, 5}, {0, 0, 20, 20}}));
  // The clips have not moved, so without clearing the flag the second round would collect nothing.
  for (OClip* clip : {a, b, c}) clip->m_Redraw.m_Drawn = 0;
  list.clear();
  for (OClip* clip : {a, b, c}) CollectClipDirtyRects(clip, list);
  // a and b grow to 0, 0, 20, 20 first, and c then overlaps that box and widens it to 25.
  EXPECT_EQ(list, std::vector<Rect>{Rect({0, 0, 25, 20})});
  for (OClip* clip : {a, b, c}) delete clip;
}

TEST_F(Redraw, DirtyPassPaintsAndPresentsOnlyTheChangedRectanglesAtTheOrigin) {
  OClip* still = leaf({pattern(10, 10, 1)});
  OClip* moving = leaf({pattern(10, 10, 2)});
  still->m_X = 100;
  moving->m_X = 20;
  moving->m_Y = 30;
  screen.AddClip(still);
  screen.AddClip(moving);
  screen.Activate(&CurrentScreen);
  screen.RedrawDirty();  // the first pass sees both as new
  hl::records().presents.clear();
  moving->m_X = 50;
  screen.RedrawDirty();
  ASSERT_EQ(hl::records().presents.size(), 2u);
  // The old place comes before the new one. They do not overlap, so there are two presents, and
  // the clip at x 100 causes none.
  EXPECT_EQ(hl::records().presents[0].dst, (Rect{8 + 20, 4 + 30, 8 + 30, 4 + 40}));
  EXPECT_EQ(hl::records().presents[1].dst, (Rect{8 + 50, 4 + 30, 8 + 60, 4 + 40}));
  EXPECT_EQ(hl::front_pixel(8 + 25, 4 + 35), 0x102030u) << "the old place shows the background";
  EXPECT_EQ(hl::front_pixel(8 + 50, 4 + 30), get(*moving->CurrentFrame(), 0, 0));
  EXPECT_TRUE(screen.m_DirtyRects.empty());
}

TEST_F(Redraw, PresentFlagClearKeepsTheWindowUntouched) {
  OClip* clip = leaf({pattern(10, 10, 1)});
  screen.AddClip(clip);
  screen.Activate(&CurrentScreen);
  screen.RedrawDirty();
  const std::vector<uint32_t> before = hl::front_buffer();
  hl::records().presents.clear();
  // Stops only the copy to the window; collecting and painting into the back buffer go on.
  screen.m_Present = 0;
  clip->m_X = 40;
  screen.RedrawDirty();
  EXPECT_TRUE(hl::records().presents.empty());
  EXPECT_EQ(hl::front_buffer(), before);
  EXPECT_EQ(get(*screen.m_BackBuffer, 40, 0), get(*clip->CurrentFrame(), 0, 0)) << "the back buffer is drawn";
  EXPECT_EQ(get(*screen.m_BackBuffer, 0, 0), 0x102030u);
}

// RedrawAll leaves the drawn flag, so a clip added before the screen opens
// is painted once more by the next dirty pass; when it moved in between, its
// first picture must go.
TEST_F(Redraw, AClipFirstDrawnByRedrawAll) {
  OClip* clip = leaf({pattern(10, 10, 1)});
  clip->m_X = 30;
  screen.AddClip(clip);
  screen.Activate(&CurrentScreen);  // RedrawAll
  // RedrawAll records the position but not the flag, so the next dirty pass presents the same
  // place again, at 8 + 30 = 38.
  EXPECT_EQ(clip->m_Redraw.m_Drawn, 0);
  EXPECT_EQ(clip->m_Redraw.m_LastX, 30);
  EXPECT_EQ(hl::front_pixel(38, 4), get(*clip->CurrentFrame(), 0, 0));
  hl::records().presents.clear();
  screen.RedrawDirty();
  ASSERT_EQ(hl::records().presents.size(), 1u);
  EXPECT_EQ(hl::records().presents[0].dst, (Rect{38, 4, 48, 14}));

  screen.RedrawAll();
  // Puts the clip back into the state of one drawn by RedrawAll alone, this time with a move
  // before the dirty pass.
  clip->m_Redraw.m_Drawn = 0;
  hl::records().presents.clear();
  clip->m_X = 60;
  screen.RedrawDirty();
  ASSERT_EQ(hl::records().presents.size(), 2u);
  EXPECT_EQ(hl::records().presents[0].dst, (Rect{38, 4, 48, 14}));
  EXPECT_EQ(hl::front_pixel(38, 4), 0x102030u);
  hl::records().presents.clear();
  screen.RedrawDirty();
  EXPECT_TRUE(hl::records().presents.empty());
}

// A clip of two layers behind a sprite, and two dirty rectangles: the first
// over the sprite, the second over a corner of the two-layer clip only. The
// second rectangle's pass must not paint the two-layer clip over the sprite
// that the first rectangle already showed.
TEST_F(Redraw, ClipOfSeveralLayersPaintsOnlyInsideEachRectangle) {
  OClip* behind = leaf({pattern(10, 10, 1), pattern(10, 10, 2)});
  behind->m_X = behind->m_Y = 30;
  OClip* layered = leaf({pattern(40, 40, 3)});
  std::unique_ptr<OBitmap> extra(pattern(10, 10, 4));
  // The offset puts the extra layer at 30 to 40, exactly under the sprite, so painting it outside
  // the current rectangle would change pixel 35, 35.
  extra->m_OffsetX = extra->m_OffsetY = 30;
  layered->m_Layers.push_back(extra.get());
  OClip* sprite = leaf({pattern(10, 10, 5)});
  sprite->m_X = sprite->m_Y = 30;
  OClip* corner = leaf({pattern(5, 5, 6), pattern(5, 5, 7)});
  for (OClip* clip : {behind, layered, sprite, corner}) screen.AddClip(clip);
  screen.Activate(&CurrentScreen);
  screen.RedrawDirty();
  // The changed clips give the squares 30 to 40 and 0 to 5, which cannot merge. The sprite itself
  // is unchanged.
  behind->SetFrame(1);
  corner->SetFrame(1);
  screen.RedrawDirty();
  EXPECT_EQ(hl::front_pixel(8 + 35, 4 + 35), get(*sprite->CurrentFrame(), 5, 5));
  EXPECT_EQ(get(*screen.m_BackBuffer, 35, 35), get(*sprite->CurrentFrame(), 5, 5));
}

TEST_F(Redraw, RemovedClipLeavesBackground) {
  OClip* clip = leaf({pattern(10, 10, 1)});
  clip->m_X = 30;
  screen.AddClip(clip);
  screen.Activate(&CurrentScreen);
  screen.RedrawDirty();
  screen.RemoveClip(clip, true);
  // Listed at once, because a removed clip is no longer there for the next pass to collect.
  EXPECT_EQ(screen.m_DirtyRects, std::vector<Rect>{Rect({30, 0, 40, 10})});
  screen.RedrawDirty();
  EXPECT_EQ(hl::front_pixel(38, 4), 0x102030u);
}

TEST_F(Redraw, WithoutBackBufferNothingIsDrawnAndTheListStays) {
  // The screen was never activated, so it has no back buffer. The entry shows that neither redraw
  // consumes the list in that state.
  screen.m_DirtyRects.push_back({0, 0, 5, 5});
  screen.RedrawDirty();
  screen.RedrawAll();
  EXPECT_EQ(screen.m_DirtyRects.size(), 1u);
  EXPECT_TRUE(hl::records().presents.empty());
}

TEST_F(Redraw, RedrawUnderlyingRepaintsTheStackBelowBottomFirst) {
  RecordingEngine dialog(&window, 50, 50, 100, 100);
  // Covers the whole screen, so repainting it after the dialog would leave green at 55, 55. That
  // pixel also lies outside top, which starts at 60.
  screen.AddClip(leaf({solid(300, 220, 0x00AA00)}));
  screen.Activate(&CurrentScreen);
  dialog.m_BackgroundColour = 0x0000BB;
  dialog.Activate(&CurrentScreen);
  RecordingEngine top(&window, 60, 60, 10, 10);
  top.Activate(&CurrentScreen);
  hl::records().presents.clear();
  top.RedrawUnderlying();
  ASSERT_EQ(hl::records().presents.size(), 2u);
  EXPECT_EQ(hl::records().presents[0].dst, (Rect{8, 4, 308, 224}));
  EXPECT_EQ(hl::records().presents[1].dst, (Rect{50, 50, 150, 150}));
  EXPECT_EQ(hl::front_pixel(55, 55), 0x0000BBu);
}

}  // namespace
}  // namespace screen_test
