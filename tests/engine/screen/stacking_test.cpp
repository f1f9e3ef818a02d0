// Activating screens over each other and closing them again.

#include "tests/engine/screen/screen_test_util.h"

namespace screen_test {
namespace {

using plat::Rect;

// Checks how screens stack through one shared slot, CurrentScreen. Activating a screen stores the
// slot and its previous occupant in the new screen, and closing puts that occupant back, redraws
// it and hands it the result. The order of activation therefore decides who lies beneath whom.
// main fills the window in green and dialog covers x 100 to 180 and y 50 to 110 in blue, so single
// front pixels tell which one is on top.
class Stacking : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    main.m_DrawMode = dialog.m_DrawMode = EngineDrawMode::Dirty;
    main.m_BackgroundColour = 0x00AA00;
    dialog.m_BackgroundColour = 0x0000BB;
  }

  OClipButton* button(OEngine& screen, int x, int y) {
    auto* b = new OClipButton;
    // Three animations of one frame each, so that the button has separate pictures for its states.
    // The position is relative to the screen it is added to.
    fill_group(*b, 3, 1, 20, 10, 5);
    b->m_X = x;
    b->m_Y = y;
    screen.AddControl(b);
    return b;
  }

  RecordingEngine main{&window, 0, 0, kWindowWidth, kWindowHeight};
  RecordingEngine dialog{&window, 100, 50, 80, 60};
};

TEST_F(Stacking, CloseHandsTheSlotBackRedrawsAndTellsTheScreenBeneath) {
  main.Activate(&CurrentScreen);
  EXPECT_EQ(CurrentScreen, &main);
  EXPECT_EQ(main.m_Parent, nullptr);
  dialog.Activate(&CurrentScreen);
  EXPECT_EQ(CurrentScreen, &dialog);
  EXPECT_EQ(dialog.m_Parent, &main);
  EXPECT_EQ(dialog.m_Slot, &CurrentScreen);
  EXPECT_EQ(main.m_SkipDraw, 1) << "a tick of the covered screen must not draw over the new one";
  EXPECT_EQ(hl::front_pixel(120, 70), 0x0000BBu);
  EXPECT_EQ(hl::front_pixel(10, 10), 0x00AA00u);

  hl::records().presents.clear();
  dialog.Close(1);
  EXPECT_EQ(CurrentScreen, &main);
  EXPECT_EQ(main.closed, (std::vector<std::pair<OEngine*, int>>{{&dialog, 1}}));
  ASSERT_EQ(hl::records().presents.size(), 1u);
  // One present of the full window is enough, since main also covers the area the dialog leaves.
  EXPECT_EQ(hl::records().presents[0].dst, (Rect{0, 0, kWindowWidth, kWindowHeight}));
  EXPECT_EQ(hl::front_pixel(120, 70), 0x00AA00u);
  EXPECT_EQ(dialog.m_BackBuffer, nullptr);
  EXPECT_EQ(dialog.m_Parent, nullptr);
  EXPECT_EQ(dialog.m_Slot, nullptr);
  EXPECT_EQ(dialog.m_SkipDraw, 1);
  EXPECT_NE(main.m_BackBuffer, nullptr) << "the screen beneath kept its buffer";
}

TEST_F(Stacking, ActivateAndCloseShowTheHoverUnderTheCursor) {
  OClipButton* under_main = button(main, 10, 10);
  OClipButton* under_dialog = button(dialog, 5, 5);
  hl::set_cursor(112, 62);  // dialog (12, 12); main (112, 62), off its button
  main.Activate(&CurrentScreen);
  EXPECT_EQ(under_main->m_AnimIndex, ButtonAnim::Normal);
  dialog.Activate(&CurrentScreen);
  EXPECT_EQ(under_dialog->m_AnimIndex, ButtonAnim::Hover) << "the dialog's origin is taken off";
  // Lies on main's button, which spans 10 to 30 by 10 to 20. No mouse event follows, so Close
  // itself has to update the hover.
  hl::set_cursor(15, 15);
  dialog.Close(0);
  EXPECT_EQ(under_main->m_AnimIndex, ButtonAnim::Hover);
  EXPECT_EQ(main.closed.back().second, 0);
}

TEST_F(Stacking, ActivateSortsByDepthAndDrawsEverything) {
  OClip* back = leaf({solid(20, 20, 0xFF0000)});
  OClip* front_clip = leaf({solid(20, 20, 0x0000FF)});
  // A lower depth is nearer the viewer. This clip is added first, so drawing in the order of
  // adding would hide it under the red one.
  front_clip->m_Z = -1;
  main.AddClip(front_clip);
  main.AddClip(back);
  main.Activate(&CurrentScreen);
  EXPECT_EQ(main.m_Clips, (std::vector<OClip*>{back, front_clip}));
  EXPECT_EQ(hl::front_pixel(5, 5), 0x0000FFu);
  EXPECT_EQ(hl::front_pixel(50, 50), 0x00AA00u);
}

TEST_F(Stacking, ActivateWithoutSlotOnlyMakesTheBackBuffer) {
  main.Activate(&CurrentScreen);
  hl::records().presents.clear();
  // With no slot there is no stack to join: nothing is drawn, no parent is set, and the later
  // Close frees the buffer without telling anyone.
  dialog.Activate(nullptr);
  EXPECT_NE(dialog.m_BackBuffer, nullptr);
  EXPECT_EQ(dialog.m_BackBuffer->Width(), 80);
  EXPECT_EQ(CurrentScreen, &main);
  EXPECT_EQ(dialog.m_Parent, nullptr);
  EXPECT_TRUE(hl::records().presents.empty());
  dialog.Close(1);
  EXPECT_EQ(dialog.m_BackBuffer, nullptr);
  EXPECT_TRUE(main.closed.empty());
}

TEST_F(Stacking, SetBoundsRemakesAnExistingBackBuffer) {
  // Before activation only the bounds change; the buffer is made by Activate and from then on
  // follows the size.
  dialog.SetBounds(1, 2, 30, 40);
  EXPECT_EQ(dialog.m_BackBuffer, nullptr);
  dialog.Activate(nullptr);
  EXPECT_TRUE(dialog.SetBounds(3, 4, 50, 60));
  EXPECT_EQ(dialog.m_X, 3);
  EXPECT_EQ(dialog.m_BackBuffer->Width(), 50);
  EXPECT_EQ(dialog.m_BackBuffer->Height(), 60);
}

// Reopens the closed screen from its close notice, as a dialog that asks
// again would.
class ReopeningEngine : public RecordingEngine {
 public:
  using RecordingEngine::RecordingEngine;
  void OnChildClosed(OEngine* child, int result) override {
    RecordingEngine::OnChildClosed(child, result);
    // The base call has already counted this close, so only the first one reopens the child and
    // the second can end the test.
    if (closed.size() == 1) child->Activate(&CurrentScreen);
  }
};

TEST_F(Stacking, AScreenReopenedByTheCloseNoticeStaysStacked) {
  ReopeningEngine base(&window, 0, 0, kWindowWidth, kWindowHeight);
  base.Activate(&CurrentScreen);
  dialog.Activate(&CurrentScreen);
  // The notice runs inside Close and activates the dialog again. Close must clear the parent and
  // slot before sending it, or it would wipe the links just made.
  dialog.Close(1);
  EXPECT_EQ(CurrentScreen, &dialog);
  EXPECT_EQ(dialog.m_Parent, &base);
  EXPECT_EQ(dialog.m_Slot, &CurrentScreen);
  dialog.Close(0);
  EXPECT_EQ(CurrentScreen, &base);
  // base is local and about to be destroyed, so the global slot must not keep pointing at it.
  CurrentScreen = nullptr;
}

}  // namespace
}  // namespace screen_test
