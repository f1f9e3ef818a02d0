// How far a clip moves in one screen tick: the tick factor, velocities, and
// the straight-line walk along waypoints with its snap onto each point.

#include <cmath>
#include <ostream>

#include "engine/clip/clip_motion.h"
#include "tests/engine/clip/clip_test_util.h"

namespace clip_test {
namespace {

using clip_motion::MotionResult;
using clip_motion::move_clip;
using clip_motion::tick_factor;

// Checks how elapsed time becomes clip movement in two stages. tick_factor turns milliseconds into
// a whole number of intervals from 0 to 5, and move_clip advances the clip by that many steps.
// Queued waypoints are walked front first and leave the queue on arrival; with none queued, the
// velocities are multiplied by the factor and added to the position. The clip carries its own
// state, so repeated move_clip calls in a test continue from wherever the last one left it.
struct FactorCase {
  int64_t elapsed;
  int interval;
  double factor;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.elapsed << " ms / " << c.interval << " ms"; }

class TickFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(TickFactor, WholeIntervalsCappedAtFive) {
  EXPECT_EQ(tick_factor(GetParam().elapsed, GetParam().interval), GetParam().factor);
}

// Division drops the remainder, so 89 / 30 gives 2, and 400 / 30 = 13 is cut to 5. The value 2^40
// has all low 32 bits clear, so narrowing it before the cap would give 0 instead of 5. An interval
// of 0 counts as 1, which makes 3 ms a factor of 3.
INSTANTIATE_TEST_SUITE_P(Table, TickFactor,
                         ::testing::Values(FactorCase{0, 30, 0}, FactorCase{29, 30, 0}, FactorCase{30, 30, 1},
                                           FactorCase{59, 30, 1}, FactorCase{60, 30, 2}, FactorCase{89, 30, 2},
                                           FactorCase{149, 30, 4}, FactorCase{150, 30, 5},
                                           FactorCase{400, 30, 5}, FactorCase{int64_t{1} << 40, 30, 5},
                                           FactorCase{-30, 30, 0}, FactorCase{3, 0, 3}, FactorCase{100, 100, 1}));

TEST(ClipMotion, SignOfADouble) {
  EXPECT_EQ(clip_motion::sign(-0.25), -1.0);
  EXPECT_EQ(clip_motion::sign(0.0), 0.0);
  // Too small for a float, where it would become 0 and lose its sign.
  EXPECT_EQ(clip_motion::sign(1e-300), 1.0);
}

TEST(ClipMotion, VelocitiesScaleWithTheFactor) {
  OClip clip;
  clip.m_VX = 1.5;
  clip.m_VY = -2;
  clip.m_VZ = 0.25;
  EXPECT_EQ(move_clip(clip, 2).result, MotionResult::Velocity);
  EXPECT_DOUBLE_EQ(clip.m_X, 3);
  EXPECT_DOUBLE_EQ(clip.m_Y, -4);
  EXPECT_DOUBLE_EQ(clip.m_Z, 0.5);
  move_clip(clip, 0);
  EXPECT_DOUBLE_EQ(clip.m_X, 3) << "a tick shorter than the interval moves nothing";
}

TEST(ClipMotion, ClearMovingFlagHoldsTheClip) {
  OClip clip;
  clip.m_VX = 3;
  clip.AddWaypoint(10, 10, 0, 1, false);
  // Both a velocity and a waypoint are set, so either kind of motion would show if the flag were
  // ignored.
  clip.m_Moving = 0;
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::Still);
  EXPECT_EQ(clip.m_X, 0);
  EXPECT_EQ(clip.m_Waypoints.size(), 1u);
}

TEST(ClipMotion, WaypointsTakeOverFromVelocities) {
  OClip clip;
  clip.m_VX = 100;
  clip.m_VZ = 1;
  clip.AddWaypoint(0, 50, 9, 5, false);
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::Stepped);
  EXPECT_NEAR(clip.m_X, 0.00001, 1e-12) << "straight down, drifting right";
  EXPECT_DOUBLE_EQ(clip.m_Y, 5);
  EXPECT_EQ(clip.m_Z, 0) << "neither the velocity nor the waypoint's depth moves z";
}

TEST(ClipMotion, DiagonalStepFollowsTheLine) {
  OClip clip;
  clip.AddWaypoint(-40, 30, 0, 5, false);  // slope 3/4: steps of (-4, 3)
  // The target is 50 pixels away, so 5 pixels cover a tenth of (-40, 30). The next call has factor
  // 2 and adds (-8, 6).
  move_clip(clip, 1);
  EXPECT_EQ(clip.m_X, -4);
  EXPECT_EQ(clip.m_Y, 3);
  move_clip(clip, 2);
  EXPECT_EQ(clip.m_X, -12);
  EXPECT_EQ(clip.m_Y, 9);
}

TEST(ClipMotion, HorizontalStepDriftsDown) {
  OClip clip;
  clip.m_X = 20;
  clip.AddWaypoint(0, 0, 0, 4, false);
  move_clip(clip, 3);
  EXPECT_DOUBLE_EQ(clip.m_X, 8);
  EXPECT_NEAR(clip.m_Y, 0.00003, 1e-12);
}

TEST(ClipMotion, ArrivalSnapsAndReportsTheWaypoint) {
  OClip clip;
  clip.AddWaypoint(0, 12, 1, 5, false);
  clip.AddWaypoint(7, 12, 2, 5, false);
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::Stepped);
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::Stepped);
  // 2 pixels left: the next 5-pixel step would overshoot, so the clip lands.
  clip_motion::Motion m = move_clip(clip, 1);
  // Reached means further waypoints remain; PathDone below marks the last one. The reported
  // waypoint has already left the queue.
  EXPECT_EQ(m.result, MotionResult::Reached);
  EXPECT_EQ(m.waypoint.z, 1);
  EXPECT_EQ(clip.m_X, 0) << "the drift is undone by the snap";
  EXPECT_EQ(clip.m_Y, 12);
  ASSERT_EQ(clip.m_Waypoints.size(), 1u);

  // The unused part of the landing step is not carried over: this leg starts at x = 0, goes to 5,
  // then snaps to 7.
  m = move_clip(clip, 1);
  EXPECT_EQ(m.result, MotionResult::Stepped);
  m = move_clip(clip, 1);
  EXPECT_EQ(m.result, MotionResult::PathDone);
  EXPECT_EQ(m.waypoint.x, 7);
  EXPECT_EQ(m.waypoint.speed, 5);
  EXPECT_EQ(clip.m_X, 7);
  EXPECT_TRUE(clip.m_Waypoints.empty());
}

TEST(ClipMotion, AStepOfExactlyTheDistanceArrives) {
  OClip clip;
  clip.AddWaypoint(8, 6, 0, 5, false);
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::Stepped);
  EXPECT_EQ(clip.m_X, 4);
  EXPECT_EQ(clip.m_Y, 3);
  // The distance is 10, so this second step of 5 equals what is left. Equality has to count as
  // arrival, or the clip would stand on the point with its waypoint still queued.
  EXPECT_EQ(move_clip(clip, 1).result, MotionResult::PathDone);
  EXPECT_EQ(clip.m_X, 8);
}

TEST(ClipMotion, StalledTickStepsAtMostFiveTimes) {
  OClip clip;
  clip.AddWaypoint(0, 1000, 0, 2, false);
  // 10000 / 30 is 333 intervals, cut to 5 steps of 2 pixels.
  move_clip(clip, tick_factor(10000, 30));
  EXPECT_DOUBLE_EQ(clip.m_Y, 10);
}

TEST(ClipMotion, StandingOnThePointArrivesEvenWithoutTime) {
  OClip clip;
  clip.m_X = 4;
  clip.AddWaypoint(4, 0, 0, 3, false);
  // Distance and step are both 0, so arrival cannot depend on time having passed.
  EXPECT_EQ(move_clip(clip, 0).result, MotionResult::PathDone);
}

}  // namespace
}  // namespace clip_test
