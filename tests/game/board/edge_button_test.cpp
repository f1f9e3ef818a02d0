// The edge launch button: its pulse under a resting pointer, the stop when
// the pointer leaves, and its sparkles.

#include "game/board/edge_button.h"
#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

using SpaceVorlix::AMyButton;
namespace hl = plat::headless;

class EdgeButton : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // One clip per colour, in colour order, each with three one-frame animations of 40 by 12
    // pixels. That size gives the button the area 100 to 140 by 200 to 212 that the tests aim the
    // pointer at.
    for (int c = 1; c <= 6; ++c) {
      auto* border = new OClip;
      for (int a = 0; a < 3; ++a) border->AddAnimation()->AddFrame(game_test::solid(40, 12, 0x112233 * c + a));
      border->SetFrame(0, 0);
      borders.push_back(border);
    }
    button = AMyButton::ForColour(borders, 3);
    ASSERT_NE(button, nullptr);
    button->m_X = 100;
    button->m_Y = 200;
    screen->AddControl(button);
    // The pointer starts off the button, so a test has to move it there before a pulse can begin.
    hl::set_cursor(-50, -50);
  }

  void TearDown() override {
    // The button was built from the border clips, so it leaves the screen before they are deleted.
    screen->RemoveAllClips(true);
    for (OClip* border : borders) delete border;
    BoardTest::TearDown();
  }

  std::vector<int> pulse(int ticks) {
    std::vector<int> seen;
    for (int i = 0; i < ticks; ++i) {
      screen->Tick(kTick);
      seen.push_back(button->m_Transparency);
    }
    return seen;
  }

  std::vector<OClip*> borders;
  AMyButton* button = nullptr;
};

TEST_F(EdgeButton, PulsesUnderAStillPointerAndStopsWhenItLeaves) {
  EXPECT_EQ(button->m_ColourIndex, 2);
  pulse(3);
  EXPECT_FALSE(button->m_Hovered);
  button->SetTransparency(0);
  hl::set_cursor(110, 205);
  // The first step turns at once: it stays opaque for a tick, then climbs.
  std::vector<int> want;
  // The climb gives 0, 4, ... 148, which is 38 ticks. The next step would reach 152 but is cut to
  // 150, where the direction turns: 146, 142. With these three the list covers 41 ticks.
  for (int t = 0; t <= 148; t += 4) want.push_back(t);
  want.insert(want.end(), {150, 146, 142});
  EXPECT_EQ(pulse(static_cast<int>(want.size())), want);
  EXPECT_TRUE(button->m_Hovered);
  hl::set_cursor(300, 300);
  pulse(1);
  EXPECT_EQ(button->m_Transparency, 0);
  EXPECT_EQ(button->m_PulseStep, 0);
  EXPECT_FALSE(button->m_Hovered);
}

// A button at rest is not drawn again on every tick; one the pointer leaves
// is repainted opaque at once, as a full redraw draws it.
TEST_F(EdgeButton, OnlyAButtonThePointerLeavesIsRepainted) {
  screen->m_DrawMode = EngineDrawMode::Dirty;
  CurrentScreen = nullptr;
  screen->Activate(&CurrentScreen);
  pulse(2);
  // The two ticks before this let the first drawing finish, so the count taken here can only grow
  // through a needless repaint.
  const size_t presents = hl::records().presents.size();
  pulse(10);
  EXPECT_EQ(hl::records().presents.size(), presents) << "nothing changed";
  hl::set_cursor(110, 205);
  pulse(20);
  // Were the button still opaque here, the comparison below would hold even without a repaint.
  ASSERT_GT(button->m_Transparency, 0);
  hl::set_cursor(300, 300);
  pulse(1);
  const OBitmap& back = *screen->m_BackBuffer;
  // Returns a copy of the whole back buffer, so the dirty picture survives the full redraw that
  // writes over the same memory.
  const auto picture = [&back] {
    return std::vector<uint8_t>(back.Pixels(), back.Pixels() + static_cast<size_t>(back.Stride()) * back.Height());
  };
  const std::vector<uint8_t> dirty = picture();
  screen->RedrawAll();
  EXPECT_EQ(picture(), dirty);
  CurrentScreen = nullptr;
}

TEST_F(EdgeButton, SparklesOnlyWithTheEffectOn) {
  auto* sparkle = new OClip;
  for (int a = 0; a < 6; ++a) sparkle->AddAnimation()->AddFrame(game_test::solid(8, 8, 0x10 * (a + 1)));
  sparkle->SetFrame(0, 0);
  GameSparkleClip = sparkle;
  hl::set_cursor(110, 205);
  pulse(200);
  EXPECT_EQ(screen->m_Clips.size(), 1u) << "effect off: the button alone";
  ExplodeEffectQuery = [] { return true; };
  pulse(200);
  size_t stars = 0;
  for (OClip* clip : screen->m_Clips) {
    if (clip == button) continue;
    ++stars;
    // Colour 3 has index 2, and the sparkle animation is picked by that index.
    EXPECT_EQ(clip->m_AnimIndex, 2);
    // The stars are 8 pixels wide and centred on a point across the button's width, hence the
    // shift by 4: x runs from 96 to 135.
    EXPECT_GE(clip->m_X, 100 - 4);
    EXPECT_LT(clip->m_X, 140 - 4);
  }
  EXPECT_GT(stars, 0u);
  // The stars were made from the sparkle clip, so they go before it is deleted.
  screen->RemoveAllClips(true);
  delete sparkle;
  GameSparkleClip = nullptr;
}

TEST_F(EdgeButton, NoButtonForAColourOutOfRange) {
  // Colours count from 1 to 6, so 0 and 7 are the nearest values outside.
  for (int colour : {0, -1, 7}) EXPECT_EQ(AMyButton::ForColour(borders, colour), nullptr) << colour;
  // Colour 2 needs the second border, and this list holds only one.
  EXPECT_EQ(AMyButton::ForColour({borders[0]}, 2), nullptr) << "no border clip for the colour";
}

}  // namespace
}  // namespace board_test
