// The progress bar and the radio group on a screen: clicks go through the
// screen, so the check box's own toggle on release happens first and the
// widget sets the boxes right after it.

#include <memory>
#include <vector>

#include "engine/screen/clip_control.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/window.h"
#include "tests/support/test_window.h"
#include "tests/widgets/widgets_test_util.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_group.h"

namespace {

using namespace widgets_test;

// A check box look: animation 0 unchecked, 1 checked.
OClip* box_clip(int width, int height) {
  auto* clip = new OClip;
  // The order matters: the grey frame becomes animation 0 and the green one animation 1, the
  // numbers that stand for unchecked and checked.
  for (const int colour : {0x404040, 0x40C040}) {
    auto* frame = new OBitmap;
    frame->Create(width, height, colour);
    clip->AddAnimation()->AddFrame(frame);
  }
  clip->SetFrame(0, 0);
  return clip;
}

// Each test builds a widget on the live screen, clicks through Click() and then hands the reported
// control to the widget's OnClick itself. That keeps the two steps apart: the box first toggles on
// release, then the widget puts its row of boxes right.
class CheckWidgets : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    test_window::open_with_screen(window, screen, 640, 480);
    screen->Activate(&CurrentScreen);
  }
  void TearDown() override {
    // The screen is destroyed here and not with the fixture's members, so that it is gone before
    // the base class tears down. CurrentScreen is cleared next, so it cannot be left pointing at
    // the destroyed screen.
    screen.reset();
    CurrentScreen = nullptr;
    WidgetsTest::TearDown();
  }

  // A click through the screen; the control it reports, or null.
  OClipControl* Click(int x, int y) {
    // Press and release fall on the same point; only the control reported by the release is passed
    // on.
    screen->OnLButtonDown(x, y);
    return screen->OnLButtonUp(x, y);
  }

  static std::vector<int> Checked(const std::vector<OClipCheckBox*>& boxes) {
    std::vector<int> out;
    for (const OClipCheckBox* b : boxes) out.push_back(b->m_Checked);
    return out;
  }

  test_window::TestWindow window;
  std::unique_ptr<OEngine> screen;
};

TEST_F(CheckWidgets, BarSegmentsStandInARow) {
  std::unique_ptr<OClip> segment(box_clip(20, 30));
  AProgressBar bar(screen.get(), 4, 100, 50, -1, 3, segment.get());
  ASSERT_EQ(bar.m_Segments.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // A gap of 3 comes before each segment, the first included, so the 20-pixel segments start at
    // x 103, 126, 149 and 172.
    EXPECT_EQ(bar.m_Segments[static_cast<size_t>(i)]->m_X, 100 + (i + 1) * 3 + 20 * i);
    EXPECT_EQ(bar.m_Segments[static_cast<size_t>(i)]->m_Y, 50);
    EXPECT_EQ(bar.m_Segments[static_cast<size_t>(i)]->m_Z, -1);
  }
  // Four times segment plus gap is 92, which ends the row at x 192, the right edge of the last
  // segment.
  EXPECT_EQ(bar.m_RowWidth, 4 * 23);
  EXPECT_EQ(bar.m_SegmentHeight, 30);
  EXPECT_EQ(bar.m_Level, 0);
  EXPECT_EQ(Checked(bar.m_Segments), (std::vector<int>{0, 0, 0, 0})) << "nothing lit before SetLevel";
}

// A full level lights every segment, as the last index does; levels out of
// range change nothing.
TEST_F(CheckWidgets, BarLevels) {
  std::unique_ptr<OClip> segment(box_clip(20, 30));
  AProgressBar bar(screen.get(), 10, 0, 0, 0, 3, segment.get());
  // Level n lights segments 0 to n, so level 3 lights four. Level 10 is one past the last index,
  // yet it is accepted and stored as it is.
  bar.SetLevel(10);
  EXPECT_EQ(bar.m_Level, 10);
  EXPECT_EQ(Checked(bar.m_Segments), std::vector<int>(10, 1));
  bar.SetLevel(3);
  EXPECT_EQ(Checked(bar.m_Segments), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  // The nearest refused values on either side of the accepted range 0 to 10.
  for (const int level : {11, -1}) {
    bar.SetLevel(level);
    EXPECT_EQ(bar.m_Level, 3);
    EXPECT_EQ(Checked(bar.m_Segments), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  }
  bar.SetLevel(9);
  EXPECT_EQ(Checked(bar.m_Segments), std::vector<int>(10, 1));

  // With no segments, level 0 equals the count and is the full level as well, with no box to
  // light.
  AProgressBar none(screen.get(), 0, 0, 0, 0, 3, segment.get());
  none.SetLevel(0);
  EXPECT_EQ(none.m_Level, 0);
  EXPECT_TRUE(none.m_Segments.empty());
}

TEST_F(CheckWidgets, ClickingASegmentSetsTheLevel) {
  std::unique_ptr<OClip> segment(box_clip(20, 30));
  AProgressBar bar(screen.get(), 6, 100, 50, 0, 3, segment.get());
  bar.SetLevel(5);
  // Segment 2 spans x 149 to 169 and is lit: its own release unchecks it.
  OClipControl* control = Click(155, 60);
  ASSERT_EQ(control, bar.m_Segments[2]);
  EXPECT_TRUE(bar.OnClick(control));
  EXPECT_EQ(bar.m_Level, 2);
  // The clicked segment is lit again after its own toggle, and segments 3 to 5 go out.
  EXPECT_EQ(Checked(bar.m_Segments), (std::vector<int>{1, 1, 1, 0, 0, 0}));
  // Segment 0 spans x 103 to 123. It is lit before the click, so its release unchecks it and
  // OnClick has to light it again.
  control = Click(110, 60);
  EXPECT_TRUE(bar.OnClick(control));
  EXPECT_EQ(Checked(bar.m_Segments), (std::vector<int>{1, 0, 0, 0, 0, 0})) << "segment 0 stays lit";
  // This point lies far below the row, which spans y 50 to 80. A click that is not on a segment is
  // declined and leaves the level alone.
  EXPECT_FALSE(bar.OnClick(Click(400, 400)));
  EXPECT_FALSE(bar.OnClick(nullptr));
  EXPECT_EQ(bar.m_Level, 0);
}

TEST_F(CheckWidgets, RadioBoxesTakeTheirSourcesPlacesOrStack) {
  std::vector<std::unique_ptr<OClip>> sources;
  // Borrowed pointers in the same order; the clips stay owned by sources, which must outlive their
  // use here.
  std::vector<OClip*> raw;
  for (int i = 0; i < 4; ++i) {
    sources.emplace_back(box_clip(30, 20));
    sources.back()->m_X = 90;
    sources.back()->m_Y = 190 + 60 * i;
    sources.back()->m_Z = -10;
    raw.push_back(sources.back().get());
  }
  const int widths[] = {250, 250, 250, 300};
  // With the last argument false the boxes stand where their sources stand, and the zero position
  // passed here has no effect. The widths given replace the clips' own 30.
  ARadioGroup placed(screen.get(), raw, 0, 0, 0, 0, widths, false);
  for (int i = 0; i < 4; ++i) {
    const OClipCheckBox& b = *placed.m_Boxes[static_cast<size_t>(i)];
    EXPECT_EQ(b.m_X, 90);
    EXPECT_EQ(b.m_Y, 190 + 60 * i);
    EXPECT_EQ(b.m_Z, -10);
    EXPECT_EQ(b.m_Width, widths[i]);
  }
  // With the last argument true the sources' places are ignored: the boxes stand at y 30, 55, 80
  // and 105. No widths are given, so each keeps its clip's 30.
  ARadioGroup stacked(screen.get(), raw, 400, 10, -2, 5, {}, true);
  for (int i = 0; i < 4; ++i) {
    const OClipCheckBox& b = *stacked.m_Boxes[static_cast<size_t>(i)];
    EXPECT_EQ(b.m_X, 400);
    EXPECT_EQ(b.m_Y, 10 + 20 * (i + 1) + 5 * i) << "one box height below y, then box and spacing";
    EXPECT_EQ(b.m_Width, 30);
  }
  EXPECT_EQ(sources[0]->m_X, 90) << "the sources stay as they were";
}

TEST_F(CheckWidgets, RadioSelection) {
  std::vector<std::unique_ptr<OClip>> sources;
  std::vector<OClip*> raw;
  for (int i = 0; i < 4; ++i) {
    sources.emplace_back(box_clip(30, 20));
    raw.push_back(sources.back().get());
  }
  ARadioGroup group(screen.get(), raw, 50, 0, 0, 10, {}, true);
  // The selection reads 0 from the start although no box is checked, so m_Selected alone does not
  // tell whether a choice was made.
  EXPECT_EQ(group.m_Selected, 0);
  EXPECT_EQ(Checked(group.m_Boxes), (std::vector<int>{0, 0, 0, 0}));
  group.Select(2);
  EXPECT_EQ(Checked(group.m_Boxes), (std::vector<int>{0, 0, 1, 0}));
  // Here the count itself is out of range, unlike the progress bar, where it means a full level.
  for (const int index : {4, -1}) {
    group.Select(index);
    EXPECT_EQ(group.m_Selected, 2);
    EXPECT_EQ(Checked(group.m_Boxes), (std::vector<int>{0, 0, 1, 0}));
  }
  // Box 2 stands at y 80 to 100; its own release would uncheck it.
  OClipControl* control = Click(60, 90);
  ASSERT_EQ(control, group.m_Boxes[2]);
  EXPECT_TRUE(group.OnClick(control));
  EXPECT_EQ(Checked(group.m_Boxes), (std::vector<int>{0, 0, 1, 0}));
  // Box 0 spans y 20 to 40. Selecting it must also uncheck box 2, which this click did not touch.
  control = Click(60, 30);
  EXPECT_TRUE(group.OnClick(control));
  EXPECT_EQ(group.m_Selected, 0);
  EXPECT_EQ(Checked(group.m_Boxes), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_FALSE(group.OnClick(Click(500, 400)));
  EXPECT_EQ(group.m_Selected, 0);
}

TEST_F(CheckWidgets, DestructorsTakeTheBoxesOffTheScreen) {
  std::unique_ptr<OClip> source(box_clip(20, 20));
  // A clip that belongs to neither widget, so the lists compared below hold something that has to
  // survive their destructors.
  OClip* other = box_clip(5, 5);
  screen->AddClip(other);
  const std::vector<OClip*> clips = screen->m_Clips;
  const std::vector<OClipControl*> controls = screen->m_Controls;
  {
    AProgressBar bar(screen.get(), 5, 0, 0, 0, 1, source.get());
    ARadioGroup group(screen.get(), {source.get(), source.get()}, 0, 0, 0, 0, {}, true);
    // Five segments and two radio boxes; the same source given twice still makes two boxes.
    EXPECT_EQ(screen->m_Controls.size(), controls.size() + 7);
  }
  EXPECT_EQ(screen->m_Clips, clips);
  EXPECT_EQ(screen->m_Controls, controls);
  // Boxes copied from a clip without frames never reach the screen.
  OClip empty;
  { AProgressBar bar(screen.get(), 3, 0, 0, 0, 1, &empty); }
  EXPECT_EQ(screen->m_Clips, clips);
}

}  // namespace
