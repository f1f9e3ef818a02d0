#include "engine/clip/clip_motion.h"

#include <algorithm>
#include <cmath>

namespace clip_motion {

namespace {

// Below this a coordinate difference counts as none; the step along that
// axis is then this small drift, never exactly 0.
constexpr double kAligned = 0.00001;

struct Step {
  double x = 0;
  double y = 0;
};

// A step of `speed` along the straight line toward the target.
Step step_toward(const OClip& clip, const PointSpeed& target) {
  const double dx = target.x - clip.m_X, dy = target.y - clip.m_Y;
  const double s = target.speed;
  Step step;
  if (std::fabs(dx) < kAligned) step = {kAligned, sign(dy) * s};
  // Tested second: when both hold this one wins.
  if (std::fabs(dy) < kAligned) step = {sign(dx) * s, kAligned};
  if (std::fabs(dx) >= kAligned && std::fabs(dy) >= kAligned) {
    const double k = std::fabs(dy / dx);
    step.x = sign(dx) * std::sqrt(s * s / (k * k + 1));
    step.y = sign(dy) * k * std::fabs(step.x);
  }
  return step;
}

Motion follow_waypoints(OClip& clip, double factor) {
  const PointSpeed target = clip.m_Waypoints.front();
  Step step = step_toward(clip, target);
  step.x *= factor;
  step.y *= factor;
  const double ex = clip.m_X - target.x, ey = clip.m_Y - target.y;
  if (ex * ex + ey * ey > step.x * step.x + step.y * step.y) {
    clip.m_X += step.x;
    clip.m_Y += step.y;
    return {MotionResult::Stepped, {}};
  }
  clip.m_X = target.x;
  clip.m_Y = target.y;
  clip.m_Waypoints.pop_front();
  return {clip.m_Waypoints.empty() ? MotionResult::PathDone : MotionResult::Reached, target};
}

}  // namespace

double tick_factor(int64_t elapsed, int interval) {
  const int64_t whole = std::max<int64_t>(elapsed, 0) / std::max(interval, 1);
  return std::min(static_cast<double>(whole), kMaxTickFactor);
}

double sign(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }

Motion move_clip(OClip& clip, double factor) {
  if (!clip.m_Moving) return {};
  if (!clip.m_Waypoints.empty()) return follow_waypoints(clip, factor);
  clip.m_X += clip.m_VX * factor;
  clip.m_Y += clip.m_VY * factor;
  clip.m_Z += clip.m_VZ * factor;
  return {MotionResult::Velocity, {}};
}

}  // namespace clip_motion
