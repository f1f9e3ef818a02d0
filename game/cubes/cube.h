#pragma once

// A cube of the board: a sprite that knows its colour, fades in or out by a
// fixed step per tick, and stops by itself on a target x or y while it
// slides.

#include "engine/clip/clip.h"

namespace SpaceVorlix {

class ACube : public OClip {
 public:
  static constexpr double kNoTarget = -1;
  // A cube made from nothing starts almost transparent and fades in.
  static constexpr int kStartTransparency = 250;
  static constexpr int kStartFadeStep = -5;

  ACube();

  // The sprite as OClip copies it (which leaves transparency -1), then the
  // colour, the targets and the fade step of a source cube.
  void CopyFrom(const OClip* source, int extra = 0) override;
  void OnExpire() override;
  // Runs after the screen has moved the cube for this tick.
  void Tick(int elapsed) override;

  // Half a pixel per tick or more counts as moving.
  bool IsMovingX() const;
  bool IsMovingY() const;
  bool IsMoving() const { return IsMovingX() || IsMovingY(); }

  int m_Colour = 0;             // CubeColour 1 to 6; 0 not yet coloured
  double m_TargetX = kNoTarget;
  double m_TargetY = kNoTarget;
  int m_FadeStep = kStartFadeStep;  // added to the transparency every tick; 0 = none

 private:
  void StepFade();
  void StopAtTargets();
};

}  // namespace SpaceVorlix
