// Cubes: fading in and out by their step, stopping on their targets as they
// glide, copying, and the game-wide flags they set.

#include <cmath>

#include "game/cubes/cube.h"
#include "tests/game/game_test_util.h"

namespace game_test {
namespace {

using SpaceVorlix::ACube;
using CubeTest = GameSpriteTest;

ACube* make_cube(int colour = 0) {
  auto* cube = new ACube;
  cube->AddFrame(solid(40, 40, 0x336699));
  cube->m_Colour = colour;
  return cube;
}

TEST_F(CubeTest, NewCubeStartsAlmostTransparentAndFadesIn) {
  ACube cube;
  EXPECT_EQ(cube.m_Colour, 0);
  EXPECT_EQ(cube.m_TargetX, -1);
  EXPECT_EQ(cube.m_TargetY, -1);
  EXPECT_EQ(cube.m_Transparency, 250);
  EXPECT_EQ(cube.m_FadeStep, -5);
  EXPECT_EQ(cube.m_Section, nullptr);
}

// Ticks until the transparency reaches its end; the step turns 0 on the
// tick that would pass the end (so one later when it lands on it exactly).
TEST_F(CubeTest, FadeRunsToItsEndAndStops) {
  struct Case {
    int start, step, ticks, end;
  };
  const Case cases[] = {
      {250, -10, 25, 0}, {250, -25, 10, 0}, {0, 20, 13, 255},
      {-1, -5, 1, 0},  // a copy of a prototype: opaque on its first tick
      {250, -7, 36, 0},  {254, 1, 1, 255},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ACube> cube(make_cube());
    cube->SetTransparency(c.start);
    cube->m_FadeStep = c.step;
    int ticks = 0;
    while (cube->m_Transparency != c.end && ticks < 1000) {
      cube->Tick(30);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << c.start << " by " << c.step;
    EXPECT_EQ(cube->m_Frames[0]->m_Transparency, c.end);
    cube->Tick(30);
    EXPECT_EQ(cube->m_Transparency, c.end) << "stays";
    EXPECT_EQ(cube->m_FadeStep, 0) << c.start << " by " << c.step;
    cube->Tick(30);
    EXPECT_EQ(cube->m_Transparency, c.end) << "stays";
  }
}

TEST_F(CubeTest, StopsOnItsTargetLookingOneTickAhead) {
  struct Case {
    double x, vx, target;
    double x_after, vx_after;
  };
  const Case cases[] = {
      {480, 24, 500, 500, 0},    // would pass it: put on it
      {476, 24, 500, 476, 24},   // lands on it exactly next tick: not yet
      {520, -24, 500, 500, 0},   // from the other side
      {510, 24, 500, 500, 0},    // already past it: put back
      {100, 24, -1, 100, 24},    // no target
      {480, 0, 500, 480, 0},     // not moving
      {480, 24, -0.5, -0.5, 0},  // only -1 and below mean none
  };
  for (const Case& c : cases) {
    ACube cube;
    cube.m_X = c.x;
    cube.m_VX = c.vx;
    cube.m_TargetX = c.target;
    cube.m_Y = c.x;
    cube.m_VY = c.vx;
    cube.m_TargetY = c.target;
    cube.Tick(30);
    EXPECT_EQ(cube.m_X, c.x_after) << c.x << " " << c.vx << " -> " << c.target;
    EXPECT_EQ(cube.m_VX, c.vx_after) << c.x << " " << c.vx << " -> " << c.target;
    EXPECT_EQ(cube.m_Y, c.x_after) << "y alike";
    EXPECT_EQ(cube.m_VY, c.vx_after);
  }
}

TEST_F(CubeTest, GlidesOnTheScreenAndSettlesOnItsCell) {
  ACube* cube = make_cube(3);
  cube->m_X = 100;
  cube->m_Y = 300;
  cube->m_VY = -9;
  cube->m_TargetY = 227;
  cube->SetTransparency(0);
  cube->m_FadeStep = 0;
  screen->AddClip(cube);
  int ticks = 0;
  while (cube->IsMoving() && ticks < 100) {
    screen->Tick(30);
    ++ticks;
  }
  EXPECT_EQ(cube->m_Y, 227);
  EXPECT_EQ(cube->m_X, 100);
  EXPECT_EQ(ticks, 8);  // 300 - 9k: the step that would pass 227 comes at 228
  EXPECT_FALSE(cube->IsMoving());
}

TEST_F(CubeTest, MovingMeansHalfAPixelATickOrMore) {
  ACube cube;
  const double speeds[] = {0, 0.49, -0.49, 0.5, -0.5, 9};
  for (double v : speeds) {
    cube.m_VX = v;
    cube.m_VY = 0;
    EXPECT_EQ(cube.IsMovingX(), std::abs(v) >= 0.5) << v;
    EXPECT_EQ(cube.IsMoving(), std::abs(v) >= 0.5) << v;
    EXPECT_FALSE(cube.IsMovingY());
    cube.m_VX = 0;
    cube.m_VY = v;
    EXPECT_EQ(cube.IsMovingY(), std::abs(v) >= 0.5) << v;
    EXPECT_EQ(cube.IsMoving(), std::abs(v) >= 0.5) << v;
  }
}

TEST_F(CubeTest, CopyTakesTheCubesOwnFieldsButNotTheSpritesState) {
  std::unique_ptr<ACube> source(make_cube(4));
  source->m_TargetX = 123;
  source->m_TargetY = 456;
  source->m_FadeStep = 20;
  source->m_X = 77;
  source->SetTransparency(90);
  ACube copy;
  copy.CopyFrom(source.get());
  EXPECT_EQ(copy.m_Colour, 4);
  EXPECT_EQ(copy.m_TargetX, 123);
  EXPECT_EQ(copy.m_TargetY, 456);
  EXPECT_EQ(copy.m_FadeStep, 20);
  EXPECT_EQ(copy.m_X, 0);
  EXPECT_EQ(copy.m_Transparency, -1);
  EXPECT_EQ(copy.m_Frames[0]->Pixels(), source->m_Frames[0]->Pixels()) << "pixels shared";

  // From a plain sprite only the picture comes.
  auto plain = std::make_unique<OClip>();
  plain->AddFrame(solid(40, 40, 0));
  ACube other;
  other.m_Colour = 2;
  other.CopyFrom(plain.get());
  EXPECT_EQ(other.m_Colour, 2);
  EXPECT_EQ(other.m_FadeStep, -5);
  EXPECT_EQ(other.m_FrameCount, 1);
}

TEST_F(CubeTest, FadingInFlagIsOredByEveryTick) {
  std::unique_ptr<ACube> opaque(make_cube());
  opaque->SetTransparency(0);
  opaque->m_FadeStep = 0;
  opaque->Tick(30);
  EXPECT_EQ(CubesFadingIn, 0);
  std::unique_ptr<ACube> fading(make_cube());
  fading->SetTransparency(250);
  fading->m_FadeStep = -25;
  for (int i = 0; i < 9; ++i) {
    CubesFadingIn = 0;
    fading->Tick(30);
    opaque->Tick(30);
    EXPECT_EQ(CubesFadingIn, 1) << i;
  }
  CubesFadingIn = 0;
  fading->Tick(30);
  EXPECT_EQ(fading->m_Transparency, 0);
  EXPECT_EQ(CubesFadingIn, 0) << "opaque now";
  // Fading out does not count.
  fading->m_FadeStep = 20;
  fading->Tick(30);
  EXPECT_EQ(CubesFadingIn, 0);
  CubesFadingIn = 1;
  fading->Tick(30);
  EXPECT_EQ(CubesFadingIn, 1) << "only ever set, never cleared";
}

TEST_F(CubeTest, ExpiringSettlesTheBoard) {
  ACube* cube = make_cube(1);
  cube->m_Life = 30;
  screen->AddClip(cube);
  screen->Tick(30);
  EXPECT_EQ(BoardSettled, 1);
  EXPECT_TRUE(screen->m_Clips.empty());
}

}  // namespace
}  // namespace game_test
