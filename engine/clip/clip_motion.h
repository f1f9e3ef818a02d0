#pragma once

// How a screen moves a clip in one tick: along its queued waypoints, or by
// its velocities. The screen runs the hooks afterwards, because its own
// handler comes between the clip's and the velocity reset:
//   Reached:  clip.OnWaypoint(w), then the screen's OnClipWaypoint(clip, w);
//   PathDone: clip.OnPathDone(w), then the screen's OnClipPathDone(clip, w),
//             then the clip's x and y velocities become 0.

#include <cstdint>

#include "engine/clip/clip.h"

namespace clip_motion {

// Motion speeds are per tick interval; a late tick catches up by whole
// intervals, but never by more than this many.
constexpr double kMaxTickFactor = 5.0;

// Whole intervals in `elapsed` (both in ms), capped. An interval below 1 ms
// is taken as 1 ms.
double tick_factor(int64_t elapsed, int interval);

// -1, 0 or 1.
double sign(double value);

enum class MotionResult {
  Still,     // the moving flag is clear
  Velocity,  // no waypoint: moved by the velocities
  Stepped,   // moved toward the first waypoint
  Reached,   // arrived on a waypoint, more follow
  PathDone,  // arrived on the last waypoint
};

struct Motion {
  MotionResult result = MotionResult::Still;
  PointSpeed waypoint;  // the waypoint arrived on (Reached, PathDone)
};

Motion move_clip(OClip& clip, double factor);

}  // namespace clip_motion
