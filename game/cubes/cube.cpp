/*
 * Moves a cube's fade and slide on by one step per tick and reports to the board through the
 * shared flags. Tick fades first, then checks the targets, then lets OClip advance the sprite.
 */
#include "game/cubes/cube.h"

#include <cmath>

#include "game/flags/game_flags.h"

namespace SpaceVorlix {

namespace {

constexpr double kMovingSpeed = 0.5;

// Looks one tick of motion ahead, whatever the elapsed time: a cube that has
// already passed its target is put back on it.
bool passes(double position, double velocity, double target) {
  // The comparison is strict: at 97 with velocity 3 and target 100 the sum is just 100, so the
  // cube moves on and stops there a tick later.
  return (velocity > 0 && position + velocity > target) || (velocity < 0 && position + velocity < target);
}

}  // namespace

ACube::ACube() : OClip(nullptr) { SetTransparency(kStartTransparency); }

void ACube::CopyFrom(const OClip* source, int extra) {
  OClip::CopyFrom(source, extra);
  const auto* cube = dynamic_cast<const ACube*>(source);
  if (!cube) return;
  m_TargetX = cube->m_TargetX;
  m_TargetY = cube->m_TargetY;
  m_Colour = cube->m_Colour;
  m_FadeStep = cube->m_FadeStep;
}

void ACube::OnExpire() { BoardSettled = 1; }

void ACube::StepFade() {
  if (m_FadeStep == 0) return;
  int t = m_Transparency + m_FadeStep;
  if (t > 255) {
    t = 255;
    m_FadeStep = 0;
  }
  if (t < 0) {
    t = 0;
    m_FadeStep = 0;
  }
  SetTransparency(t);
}

void ACube::StopAtTargets() {
  if (m_TargetX > kNoTarget && passes(m_X, m_VX, m_TargetX)) {
    m_VX = 0;
    m_X = m_TargetX;
  }
  if (m_TargetY > kNoTarget && passes(m_Y, m_VY, m_TargetY)) {
    m_VY = 0;
    m_Y = m_TargetY;
  }
}

void ACube::Tick(int elapsed) {
  StepFade();
  StopAtTargets();
  OClip::Tick(elapsed);
  // A fade from 250 by -5 reaches 0 after 50 ticks with its step still set, so the transparency is
  // tested too.
  if (m_Transparency != 0 && m_FadeStep < 0) CubesFadingIn = 1;
}

bool ACube::IsMovingX() const { return std::fabs(m_VX) >= kMovingSpeed; }
bool ACube::IsMovingY() const { return std::fabs(m_VY) >= kMovingSpeed; }

}  // namespace SpaceVorlix
