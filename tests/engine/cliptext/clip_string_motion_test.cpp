// Clip-drawn text in motion: flying in from random points, wobbling under
// the mouse or all the time, flying out, and when a text counts as gone.
// The generator is seeded and a reference copy of it says which numbers the
// code must draw, in which order.

#include <cmath>
#include <numbers>

#include "engine/cliptext/clip_string.h"
#include "tests/engine/cliptext/cliptext_test_util.h"

namespace cliptext_test {
namespace {

using ClipTextMotion = ClipTextTest;

struct Start {
  int x, y;
};

// Where a letter flying in starts on a 320 x 240 screen: one angle in
// degrees, then a sign for x and one for y.
Start fly_in_start(Rng& r) {
  const double theta = (r.next() % 360) * std::numbers::pi / 180.0;
  const int sx = r.sign();
  const int sy = r.sign();
  return {static_cast<int>(std::cos(theta) * sx * 320 - 160), static_cast<int>(std::sin(theta) * sy * 320 + 120)};
}

TEST_F(ClipTextMotion, FlyInStartsOnTheCircleAndHeadsHome) {
  plat::crt_srand(7);
  Rng r(7);
  AClipString text(font.get(), screen.get(), 50, 60, "A B", -5, true);
  ASSERT_EQ(text.m_Letters.size(), 2u);
  EXPECT_TRUE(text.m_Flying);
  EXPECT_TRUE(text.m_Animated);
  const int homes[] = {50, 50 + 2 * kPenStep};
  for (int i = 0; i < 2; ++i) {
    const OClip* l = text.m_Letters[i];
    const Start s = fly_in_start(r);
    EXPECT_EQ(l->m_X, s.x) << i;
    EXPECT_EQ(l->m_Y, s.y) << i;
    EXPECT_EQ(l->m_Z, -5) << "flying letters share the text's depth";
    EXPECT_EQ(l->m_Stopped, 1) << "an animated letter's own frames stand still";
    ASSERT_EQ(l->m_Waypoints.size(), 1u);
    EXPECT_EQ(l->m_Waypoints[0].x, homes[i]);
    EXPECT_EQ(l->m_Waypoints[0].y, 60);
    EXPECT_EQ(l->m_Waypoints[0].z, -5);
    EXPECT_EQ(l->m_Waypoints[0].speed, 55);
    EXPECT_EQ(l->m_Tag, homes[i] * 1000 + 60);
  }
  expect_in_step(r);
}

TEST_F(ClipTextMotion, FlyingTextComesToRestAtHomeAndOnlyThenHits) {
  plat::crt_srand(11);
  AClipString text(font.get(), screen.get(), 50, 60, "GO", 0, true);
  text.m_Clickable = true;
  int ticks = 0;
  while (text.m_Flying && ticks < 100) {
    EXPECT_FALSE(text.HitTest(60, 70));
    screen->Tick(30);
    text.Tick(30);
    ++ticks;
  }
  EXPECT_FALSE(text.m_Flying);
  // At 55 pixels a tick from at most about 500 pixels away.
  EXPECT_LE(ticks, 12);
  EXPECT_EQ(text.m_Letters[0]->m_X, 50);
  EXPECT_EQ(text.m_Letters[1]->m_X, 50 + kPenStep);
  EXPECT_EQ(text.m_Letters[1]->m_Y, 60);
  EXPECT_TRUE(text.HitTest(60, 70));
  EXPECT_EQ(text.m_Age, 30 * ticks);
}

TEST_F(ClipTextMotion, AnimationOffBuildsAtHomeWithoutDrawing) {
  AnimationOn = 0;
  plat::crt_srand(5);
  Rng r(5);
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, true);
  EXPECT_FALSE(text.m_Flying);
  EXPECT_TRUE(text.m_Animated) << "the constructor keeps what was asked";
  EXPECT_EQ(text.m_Letters[1]->m_X, 50 + kPenStep);
  EXPECT_TRUE(text.m_Letters[1]->m_Waypoints.empty());
  expect_in_step(r);
}

// Per letter: a drift sign for x and y (-1 or 0), then an offset below a
// third of the letter's width and height.
PointSpeed wobble_target(Rng& r, int home_x, int home_y) {
  const int sx = r.next() % 2 - 1;
  const int sy = r.next() % 2 - 1;
  const int dx = r.next() % (kFontWidth / 3);
  const int dy = r.next() % (kFontHeight / 3);
  return {static_cast<double>(home_x + sx * dx), static_cast<double>(home_y + sy * dy), 0, 0.5};
}

TEST_F(ClipTextMotion, HoverWobbleQueuesDriftsWhileTheMouseIsOver) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 3, false);
  plat::crt_srand(9);
  Rng r(9);
  hl::set_cursor(55, 65);
  for (int tick = 0; tick < 3; ++tick) {
    text.Tick(30);
    for (int i = 0; i < 2; ++i) {
      const OClip* l = text.m_Letters[i];
      const PointSpeed want = wobble_target(r, 50 + i * kPenStep, 60);
      ASSERT_EQ(l->m_Waypoints.size(), static_cast<size_t>(tick + 1));
      const PointSpeed& got = l->m_Waypoints.back();
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.z, 3 + i) << "the letter's own depth";
      EXPECT_EQ(got.speed, 0.5);
      EXPECT_LE(got.x, 50 + i * kPenStep) << "drifts only up and left";
      EXPECT_LE(got.y, 60);
    }
  }
  expect_in_step(r);
}

TEST_F(ClipTextMotion, WobbleQueueIsBoundedButTheDrawsGoOn) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false);
  text.m_HoverWobble = false;
  text.m_IdleWobble = true;
  plat::crt_srand(3);
  Rng r(3);
  for (int tick = 0; tick < 500; ++tick) text.Tick(30);
  for (const OClip* l : text.m_Letters) EXPECT_EQ(l->m_Waypoints.size(), AClipString::kMaxWobbleWaypoints);
  for (int i = 0; i < 500 * 2 * 4; ++i) r.next();
  expect_in_step(r);
}

TEST_F(ClipTextMotion, MouseAwaySendsLettersHome) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false);
  hl::set_cursor(55, 65);
  text.Tick(30);
  OClip* l = text.m_Letters[1];
  l->m_X = 3;
  l->m_Y = 4;
  l->m_VX = 2;
  l->m_VY = -1;
  hl::set_cursor(50 + kFontWidth + 2 * kPenStep + 1, 65);  // just right of the rectangle
  text.Tick(30);
  EXPECT_TRUE(l->m_Waypoints.empty());
  EXPECT_EQ(l->m_X, 50 + kPenStep);
  EXPECT_EQ(l->m_Y, 60);
  EXPECT_EQ(l->m_VX, 0);
  EXPECT_EQ(l->m_VY, 0);
  EXPECT_EQ(l->m_Z, 1) << "depth unchanged";
}

TEST_F(ClipTextMotion, OneBranchPerTickInOrderOfPriority) {
  AClipString text(font.get(), screen.get(), 50, 60, "A", 0, false);
  text.m_IdleWobble = true;  // hover wobble is on too and wins
  hl::set_cursor(-100, -100);
  text.Tick(30);
  EXPECT_TRUE(text.m_Letters[0]->m_Waypoints.empty()) << "hover wobble with the mouse away";
  text.m_Flying = true;
  text.m_Letters[0]->m_VX = 1;
  hl::set_cursor(55, 65);
  text.Tick(30);
  EXPECT_TRUE(text.m_Flying) << "still moving";
  EXPECT_TRUE(text.m_Letters[0]->m_Waypoints.empty()) << "no wobble while flying";
}

TEST_F(ClipTextMotion, FlyOutSendsLettersAwayInRandomDirections) {
  plat::crt_srand(21);
  AClipString text(font.get(), screen.get(), 50, 60, "ABC", 0, true);
  text.m_IdleWobble = true;
  plat::crt_srand(4);
  Rng r(4);
  text.FlyOut();
  for (const OClip* l : text.m_Letters) {
    const int sx = r.sign();
    const int sy = r.sign();
    const int mx = r.next() % 10 + 30;
    const int my = r.next() % 10 + 30;
    EXPECT_EQ(l->m_VX, sx * mx);
    EXPECT_EQ(l->m_VY, sy * my);
    EXPECT_TRUE(l->m_Waypoints.empty());
    EXPECT_EQ(l->m_Moving, 1);
    EXPECT_EQ(l->m_Visible, 1);
  }
  expect_in_step(r);
  EXPECT_TRUE(text.m_Flying);
  EXPECT_FALSE(text.m_HoverWobble);
  EXPECT_FALSE(text.m_IdleWobble);

  int ticks = 0;
  while (!text.IsGone() && ticks < 100) {
    screen->Tick(30);
    text.Tick(30);
    ++ticks;
  }
  EXPECT_TRUE(text.IsGone());
  EXPECT_LT(ticks, 40);
  EXPECT_TRUE(text.m_Flying) << "flying letters never come to rest";
}

TEST_F(ClipTextMotion, FlyOutWithoutAnimationHidesAtOnce) {
  AClipString still(font.get(), screen.get(), 50, 60, "AB", 0, false);
  plat::crt_srand(2);
  Rng r(2);
  still.FlyOut();
  EXPECT_FALSE(still.m_Visible);
  EXPECT_EQ(still.m_Letters[0]->m_Visible, 0);
  EXPECT_EQ(still.m_Letters[0]->m_VX, 0);
  EXPECT_TRUE(still.IsGone());
  expect_in_step(r);

  // Built animated while animation was on, switched off since: the letters
  // get their velocities but are hidden anyway.
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, true);
  AnimationOn = 0;
  text.FlyOut();
  EXPECT_FALSE(text.m_Visible);
  EXPECT_NE(text.m_Letters[0]->m_VX, 0);
}

TEST_F(ClipTextMotion, FlyOutWhilePressedDoesNothing) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false);
  AnimationOn = 0;
  text.Press();
  text.FlyOut();
  EXPECT_FALSE(text.m_Flying);
  EXPECT_TRUE(text.m_HoverWobble);
  EXPECT_TRUE(text.m_Visible);
}

// A letter is off the screen only when it is off both ranges.
TEST_F(ClipTextMotion, GoneOnlyWhenEveryLetterIsOffBothRanges) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false);
  EXPECT_FALSE(text.IsGone());
  struct Case {
    double x0, y0, x1, y1;
    bool gone;
  };
  const Case cases[] = {
      {-50, 100, 400, 100, false},  // beside the screen, level with it
      {100, -60, 100, 300, false},  // above and below it
      {-50, -60, 400, 300, true},   // off both ways
      {-50, -60, 400, 200, false},  // the second letter is level with the screen
      {320, 240, 330, 250, false},  // on the far edges
      {321, 241, -1, -1, true},
  };
  for (const Case& c : cases) {
    text.m_Letters[0]->m_X = c.x0;
    text.m_Letters[0]->m_Y = c.y0;
    text.m_Letters[1]->m_X = c.x1;
    text.m_Letters[1]->m_Y = c.y1;
    EXPECT_EQ(text.IsGone(), c.gone) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

}  // namespace
}  // namespace cliptext_test
