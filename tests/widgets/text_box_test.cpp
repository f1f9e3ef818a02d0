// The scrolling text box on a headless screen: arrows held by key and by
// button, paging, clicks on the track, dragging the thumb, the owner's lists.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/clip_control.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/window.h"
#include "tests/support/test_window.h"
#include "tests/support/golden.h"
#include "tests/widgets/widgets_test_util.h"
#include "widgets/text_box.h"

namespace {

using namespace widgets_test;

// These tests run a real ATextBox on an OEngine in a headless window and check its scroll
// position, its thumb and the owner's lists. Make builds the box from one-frame clips that are
// deleted as soon as it returns. Press sets the cursor, asks the owner which control was hit and
// passes the answer to the box; Ticks then advances the box and after it the owner. Keys and arrow
// buttons only start a movement that later ticks carry out, while paging takes effect at once. The
// box must be destroyed before its owner.
OClip* leaf(int width, int height, int colour) {
  auto* clip = new OClip;
  auto* frame = new OBitmap;
  frame->Create(width, height, colour);
  clip->AddFrame(frame);
  return clip;
}

// n one-word lines "line0", "line1", ...
std::string lines_markup(int n) {
  std::string markup;
  // The tag goes before every line but the first, so n lines come out with no empty one at the
  // end: n = 2 gives "line0<br>line1".
  for (int i = 0; i < n; ++i) markup += (i ? "<br>line" : "line") + std::to_string(i);
  return markup;
}

// A screen at (5, 7) in a 320 x 240 window. The box stands at (10, 10) on
// it, 200 wide; its track, between the buttons, is 20 x 150: up and down
// buttons 20 x 20, a thumb 16 x 30 from y 30 (top) to 150 (travel 120).
// The text area, inside margins of 5, is 170 x 180 at (15, 15): seven
// lines of 25 pixels fit from line 0.
class TextBoxTest : public WidgetsTest {
 protected:
  // The two offsets differ and neither is 0, so mixing up the axes, or window and owner
  // coordinates, changes a result.
  static constexpr int kOwnerX = 5, kOwnerY = 7;

  void SetUp() override {
    // The base class resets the headless backend, so it has to run before the window is created.
    WidgetsTest::SetUp();
    window.SetTickInterval(30);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", 320, 240, plat::kShowNormal));
    owner = std::make_unique<OEngine>(&window, kOwnerX, kOwnerY, 300, 220);
    owner->m_BackgroundColour = 0x336699;
    owner->m_DrawMode = EngineDrawMode::Dirty;
    owner->Activate(&CurrentScreen);
  }

  void TearDown() override {
    // The box takes its clips off the owner's lists when destroyed, so the owner must still exist.
    box.reset();
    owner.reset();
    // The owner was activated through this global; left alone it would point at a deleted engine.
    CurrentScreen = nullptr;
    WidgetsTest::TearDown();
  }

  void Make(const std::string& markup, int thumb_height = 30, bool frame = true) {
    // These clips die at the end of Make while the box lives on, so the box may not keep pointers
    // to them. The heights add up: 20 + 150 + 20 = 190, the frame's height.
    std::unique_ptr<OClip> up(leaf(20, 20, 0xC0C0C0)), down(leaf(20, 20, 0xA0A0A0)),
        thumb(leaf(16, thumb_height, 0xFFD000)), track(leaf(20, 150, 0x203040)), frame_clip(leaf(200, 190, 0x102030));
    // A frame: a light border around a keyed inside.
    OBitmap* border = frame_clip->m_Frames[0];
    border->m_FillColour = 0xE0E0E0;
    border->Fill();
    border->m_FillColour = 0x102030;
    // Leaves a border of 2 pixels on each side of the 200 x 190 frame. Fill paints with
    // m_FillColour, so the colour is changed before each call.
    const plat::Rect inside{2, 2, 198, 188};
    border->Fill(&inside);
    // The same colour as the inside fill, so only the border shows and the text stays visible
    // within it.
    frame_clip->SetColourKey(0x102030);
    const TextStyle style = plain16();
    box = std::make_unique<ATextBox>(owner.get(), 10, 10, 0, 200, up.get(), down.get(), thumb.get(), track.get(),
                                     frame ? frame_clip.get() : nullptr, markup, &style, TextAlign::Left, false,
                                     kShadow, 5, 5, 5, 5, true);
  }

  void Cursor(int x, int y) { hl::set_cursor(kOwnerX + x, kOwnerY + y); }

  // Presses and releases go through the owner, as a screen hands them on;
  // the cursor is where the press is.
  OClipControl* Press(int x, int y) {
    // The box's OnLButtonDown gets a control but no position, so the cursor has to be in place
    // before the call.
    Cursor(x, y);
    // Null when no control lies under the point, as on the bare track. The box is told that too
    // and may answer with a page.
    OClipControl* control = owner->OnLButtonDown(kOwnerX + x, kOwnerY + y);
    box->OnLButtonDown(control);
    return control;
  }
  void Release(int x, int y) {
    // Release does not move the cursor. Its point reaches only the owner, so a test that ends a
    // drag elsewhere calls Cursor first.
    owner->OnLButtonUp(kOwnerX + x, kOwnerY + y);
    box->OnLButtonUp();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      // The box goes first, so the owner's tick in the same round already works with the moved
      // thumb and text.
      box->Tick(30);
      owner->Tick(30);
    }
  }
  int ThumbY() const { return static_cast<int>(box->m_Thumb->m_Y); }

  test_window::TestWindow window;
  std::unique_ptr<OEngine> owner;
  std::unique_ptr<ATextBox> box;
};

TEST_F(TextBoxTest, BuildsTheScrollBarAndTheTextOnTheOwner) {
  Make(lines_markup(20));
  // 10 + 200 - 20 - 1 = 189. The 16-pixel thumb is centred on the 20-pixel track, at 189 + 2 =
  // 191.
  EXPECT_EQ(box->m_Track->m_X, 189);
  EXPECT_EQ(box->m_Track->m_Y, 30);
  EXPECT_EQ(box->m_UpButton->m_X, 189);
  EXPECT_EQ(box->m_UpButton->m_Y, 10);
  EXPECT_EQ(box->m_DownButton->m_Y, 180);
  EXPECT_EQ(box->m_Thumb->m_X, 191);
  EXPECT_EQ(ThumbY(), 30);
  EXPECT_EQ(box->m_Height, 190);
  EXPECT_EQ(box->m_Text->m_X, 15);
  EXPECT_EQ(box->m_Text->m_Y, 15);
  // 200 less the 20-pixel track and two margins of 5; the height is 190 less two margins.
  EXPECT_EQ(box->m_Text->m_Width, 170);
  EXPECT_EQ(box->m_Text->m_Height, 180);
  EXPECT_EQ(box->m_ScrollStep, 5);
  EXPECT_EQ(box->m_Text->m_Lines.size(), 20u);
  EXPECT_EQ(owner->m_Clips, (std::vector<OClip*>{box->m_Track, box->m_Frame, box->m_UpButton, box->m_DownButton,
                                                  box->m_Text, box->m_Thumb}));
  // The track is a clip but no control, which is why a press beside the thumb returns null from
  // the owner.
  EXPECT_EQ(owner->m_Controls,
            (std::vector<OClipControl*>{box->m_UpButton, box->m_DownButton, box->m_Thumb}));
}

TEST_F(TextBoxTest, TheDestructorLeavesTheOwnersListsAsTheyWere) {
  OClip* before = leaf(4, 4, 0);
  auto* control = new OClipButton;
  std::unique_ptr<OClip> source(leaf(4, 4, 0));
  control->CopyFrom(source.get());
  owner->AddClip(before);
  owner->AddControl(control);
  const std::vector<OClip*> clips = owner->m_Clips;
  const std::vector<OClipControl*> controls = owner->m_Controls;
  // The frame is optional, so clean-up is checked with and without its entry in the list.
  for (const bool frame : {true, false}) {
    Make(lines_markup(3), 30, frame);
    box.reset();
    EXPECT_EQ(owner->m_Clips, clips);
    EXPECT_EQ(owner->m_Controls, controls);
  }
  // Clips without frames never reach the owner; the box still deletes them.
  OClip empty;
  const TextStyle style = plain16();
  box = std::make_unique<ATextBox>(owner.get(), 0, 0, 0, 100, &empty, &empty, &empty, &empty, &empty, "x", &style,
                                   TextAlign::Left, false, 0, 0, 0, 0, 0, false);
  box.reset();
  EXPECT_EQ(owner->m_Clips, clips);
}

TEST_F(TextBoxTest, HoldingAnArrowKeyScrollsAStepEachTickToTheLastLine) {
  Make(lines_markup(20));
  box->OnKeyDown(plat::vk::Down, 0);
  std::vector<int> positions;
  for (int i = 0; i < 4; ++i) {
    Ticks(1);
    positions.push_back(box->m_ScrollPos);
  }
  // The step is 5 lines. The third tick would reach 15 but stops at 13, the 20 lines less the 7
  // that fit; the fourth changes nothing.
  EXPECT_EQ(positions, (std::vector<int>{5, 10, 13, 13}));
  EXPECT_EQ(ThumbY(), 150) << "the thumb at the bottom of its travel";
  box->OnKeyUp(plat::vk::Down, 0);
  box->OnKeyDown(plat::vk::Up, 0);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 8);
  box->OnKeyUp(plat::vk::Space, 0);
  Ticks(2);
  EXPECT_EQ(box->m_ScrollPos, 8) << "any key's release stops the arrow";
  box->OnKeyDown(plat::vk::Left, 0);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 8) << "other keys do nothing";
}

TEST_F(TextBoxTest, HoldingAnArrowButtonScrolls) {
  Make(lines_markup(20));
  EXPECT_EQ(Press(199, 185), box->m_DownButton);
  // One press and two ticks make two steps of 5: the button keeps scrolling until the release.
  Ticks(2);
  EXPECT_EQ(box->m_ScrollPos, 10);
  Release(199, 185);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 10);
  EXPECT_EQ(Press(199, 15), box->m_UpButton);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 5);
  Release(199, 15);
}

TEST_F(TextBoxTest, PagingByLinesCountsFromTheCurrentLine) {
  Make(lines_markup(20));
  // Page Down from 7 would give 14 and is held to 13; Page Up from 0 stays at 0. The last step
  // shows that paging still works after the stop.
  const struct {
    int key, position;
  } steps[] = {{plat::vk::Next, 7},  {plat::vk::Next, 13}, {plat::vk::Prior, 7},
               {plat::vk::Prior, 0}, {plat::vk::Prior, 0}, {plat::vk::Next, 7}};
  for (const auto& s : steps) {
    box->OnKeyDown(s.key, 0);
    EXPECT_EQ(box->m_ScrollPos, s.position);
  }
  // From the last position (13) six lines fit below: Page Up goes to 7.
  box->ScrollTo(13);
  box->OnKeyDown(plat::vk::Prior, 0);
  EXPECT_EQ(box->m_ScrollPos, 7);
}

TEST_F(TextBoxTest, PagingByPixelsMovesTheVisibleHeight) {
  Make(lines_markup(20));
  // Positions now count pixels. The 20 lines take 20 * 27 = 540 and 180 are visible, so the last
  // position is 360.
  box->m_PixelScroll = true;
  const struct {
    int key, position;
  } steps[] = {{plat::vk::Next, 180}, {plat::vk::Next, 360}, {plat::vk::Next, 360},
               {plat::vk::Prior, 180}, {plat::vk::Prior, 0}};
  for (const auto& s : steps) {
    box->OnKeyDown(s.key, 0);
    EXPECT_EQ(box->m_ScrollPos, s.position);
  }
  box->ScrollTo(180);
  // 180 of 360 is half way, so the thumb stands at half its travel of 120.
  EXPECT_EQ(ThumbY(), 30 + 60);
}

TEST_F(TextBoxTest, ClicksBesideTheThumbPage) {
  Make(lines_markup(20));
  box->ScrollTo(7);
  const int thumb = ThumbY();
  // 120 * 7 / 13 is 64 in whole numbers, which puts the thumb at rows 94 to 123, with bare track
  // above and below it for the presses that follow.
  ASSERT_EQ(thumb, 30 + 120 * 7 / 13);
  EXPECT_EQ(Press(199, 160), nullptr);
  EXPECT_EQ(box->m_ScrollPos, 13) << "below the thumb: a page down";
  Release(199, 160);
  box->ScrollTo(7);
  Press(199, 40);
  EXPECT_EQ(box->m_ScrollPos, 0) << "above the thumb: a page up";
  Release(199, 40);
  box->ScrollTo(7);
  Press(191 + 16 + 20, 160);
  EXPECT_EQ(box->m_ScrollPos, 13) << "up to 20 pixels right of the thumb";
  Release(191 + 16 + 20, 160);
  box->ScrollTo(7);
  // The first two points are one pixel outside the band on the right and on the left. The last two
  // lie on the arrow buttons, which scroll on ticks only, and no tick runs before the release.
  for (const auto& [x, y] : {std::pair{191 + 16 + 21, 160}, {190, 160}, {199, 29}, {199, 180}}) {
    Press(x, y);
    EXPECT_EQ(box->m_ScrollPos, 7) << "no page at " << x << ", " << y;
    Release(x, y);
  }
}

TEST_F(TextBoxTest, DraggingTheThumbFollowsTheCursorAndReleaseRedrawsTheOwner) {
  Make(lines_markup(20));
  Cursor(199, 45);
  EXPECT_EQ(Press(199, 45), box->m_Thumb);
  EXPECT_TRUE(box->m_Dragging);
  // The thumb was gripped 15 pixels below its top, yet its top goes to the cursor's row. Row 90 is
  // 60 pixels into the travel of 120.
  Cursor(199, 90);
  Ticks(1);
  // Half the travel: half of the 13 lines that do not fit, truncated; the
  // thumb then shows that position.
  EXPECT_EQ(box->m_ScrollPos, 6);
  // 120 * 6 / 13 is 55, so the thumb moves back from 90 to 85 when the position changes.
  EXPECT_EQ(ThumbY(), 30 + 120 * 6 / 13);
  Ticks(1);
  EXPECT_EQ(ThumbY(), 90) << "unchanged position: the thumb stays under the cursor";
  Cursor(199, 500);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 13);
  Cursor(199 + 40, 30);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 13) << "outside the band the thumb stays";
  // The thumb's x is 191 and half the box's width is 100, so the band reaches left to 91 and 99 is
  // still inside. Row 0 is above the track and counts as the top.
  Cursor(199 - 100, 0);
  Ticks(1);
  EXPECT_EQ(box->m_ScrollPos, 0) << "half the box's width left of the thumb still drags";
  Cursor(199, 150);
  Ticks(1);
  // Counted just before the release, so that a larger number afterwards belongs to the release
  // itself. The later ASSERT also keeps back() from being called on an empty list.
  const size_t presents = hl::records().presents.size();
  Release(199, 150);
  EXPECT_FALSE(box->m_Dragging);
  EXPECT_EQ(box->m_ScrollPos, 13);
  ASSERT_GT(hl::records().presents.size(), presents);
  const plat::Rect whole = hl::records().presents.back().dst;
  EXPECT_EQ(whole.left, kOwnerX);
  EXPECT_EQ(whole.top, kOwnerY);
  EXPECT_EQ(whole.right, kOwnerX + 300);
  EXPECT_EQ(whole.bottom, kOwnerY + 220);
}

TEST_F(TextBoxTest, AShortTextStaysAtTheTopInPixelMode) {
  Make("one line");
  // The text takes 27 of 180 pixels. The difference, 27 - 180 = -153, must not become the last
  // position, so it is held at 0.
  box->m_PixelScroll = true;
  box->OnKeyDown(plat::vk::Down, 0);
  Ticks(3);
  EXPECT_EQ(box->m_ScrollPos, 0);
  EXPECT_EQ(ThumbY(), 30);
  box->OnKeyDown(plat::vk::Next, 0);
  EXPECT_EQ(box->m_ScrollPos, 0);
}

// A thumb as tall as the room between the buttons cannot move: it stays at
// the top, while arrows and keys still scroll the text.
TEST_F(TextBoxTest, AThumbWithoutTravelStaysAtTheTop) {
  // The thumb fills the 150-pixel track, so its travel is 0 and no position can be worked out as a
  // share of it.
  Make(lines_markup(20), 150);
  for (const bool pixels : {false, true}) {
    box->m_PixelScroll = pixels;
    box->ScrollTo(0);
    box->OnKeyDown(plat::vk::Down, 0);
    Ticks(2);
    // Two ticks of 5 give 10 in both modes, as lines in the first round and as pixels in the
    // second.
    EXPECT_EQ(box->m_ScrollPos, 10);
    EXPECT_EQ(ThumbY(), 30);
    box->OnKeyUp(plat::vk::Down, 0);
    Cursor(199, 100);
    Press(199, 100);
    ASSERT_TRUE(box->m_Dragging);
    Cursor(199, 170);
    Ticks(1);
    EXPECT_EQ(ThumbY(), 30);
    Release(199, 170);
    // A drag sets the position from the thumb, which never left the top, so the 10 reached by key
    // is lost.
    EXPECT_EQ(box->m_ScrollPos, 0) << "the thumb's place at the top";
    box->OnKeyDown(plat::vk::Up, 0);
    Ticks(1);
    EXPECT_EQ(box->m_ScrollPos, 0);
    box->OnKeyUp(plat::vk::Up, 0);
  }
}

// Ten lines of 25 pixels in a 100-pixel text: the last position is 7. A
// release at the bottom counts from the current line, where fewer lines
// fit; the position is still held to 7.
TEST_F(TextBoxTest, AReleaseAtTheBottomStopsAtTheLastPosition) {
  std::unique_ptr<OClip> up(leaf(20, 20, 0xC0C0C0)), down(leaf(20, 20, 0xA0A0A0)), thumb(leaf(16, 30, 0xFFD000)),
      track(leaf(20, 70, 0x203040));
  const TextStyle style = plain16();
  // Built here rather than by Make, whose track is fixed at 150 pixels. A 70-pixel track gives a
  // box of 110 and a text of 100.
  box = std::make_unique<ATextBox>(owner.get(), 10, 10, 0, 200, up.get(), down.get(), thumb.get(), track.get(),
                                   nullptr, lines_markup(10), &style, TextAlign::Left, false, kShadow, 5, 5, 5, 5,
                                   true);
  ASSERT_EQ(box->m_Text->m_Height, 100);
  box->ScrollTo(100);
  EXPECT_EQ(box->m_ScrollPos, 7);
  // At the last position the thumb covers rows 70 to 99, its travel being 70 - 30 = 40, so row 75
  // grips it.
  Cursor(199, 75);
  Press(199, 75);
  ASSERT_TRUE(box->m_Dragging);
  Cursor(199, 200);
  Ticks(1);
  Release(199, 200);
  EXPECT_EQ(box->m_ScrollPos, 7);
}

TEST_F(TextBoxTest, SetTextStartsAgainAtTheTop) {
  Make(lines_markup(20));
  box->ScrollTo(9);
  TextStyle bold = plain16();
  bold.m_Flags = TextStyle::Bold;
  box->SetText("<sh>x", TextAlign::Right, bold, true, 0x112233);
  EXPECT_EQ(box->m_ScrollPos, 0);
  EXPECT_EQ(ThumbY(), 30);
  ASSERT_EQ(box->m_Text->m_Lines.size(), 1u);
  EXPECT_EQ(box->m_Text->m_Lines[0]->m_Align, TextAlign::Right);
  // The first word is the empty one before the tag, since the first pass puts a blank in front of
  // each '<'. Its shadow therefore comes from the argument to SetText and not from the tag.
  EXPECT_EQ(box->m_Text->m_Lines[0]->m_Words[0]->m_Width, 0);
  EXPECT_TRUE(box->m_Text->m_Lines[0]->m_Words[0]->m_Shadow);
  EXPECT_EQ(box->m_Text->m_ShadowStyle.m_TextColour, 0x112233);
}

TEST_F(TextBoxTest, ScrolledScreen) {
  Make("<b>Scrolling</b><br>" + lines_markup(20) + "<br><center>the end");
  box->OnKeyDown(plat::vk::Down, 0);
  Ticks(2);
  box->OnKeyUp(plat::vk::Down, 0);
  // With the key up this tick scrolls no further.
  Ticks(1);
  golden::expect_matches("text_box_scrolled", golden::of_window());
}

}  // namespace
