#pragma once

// A launch button on the board's edge: a push button showing the border
// piece of its side's current colour. While the pointer rests on it, it
// pulses between opaque and half transparent and, with the explosion effect
// on, throws sparkles of its colour. The hover test runs every tick, not
// only on mouse messages, so a still pointer keeps it pulsing.

#include <cstdint>
#include <vector>

#include "engine/screen/clip_button.h"

namespace SpaceVorlix {

class AMyButton : public OClipButton {
 public:
  static constexpr int kPulseStep = 4;
  static constexpr int kPulseMost = 150;  // the most transparent point of a pulse

  // A button copied from the border clip of `colour`; null when the colour
  // is not 1 to 6 or has no border clip, so that a board without a colour
  // in play shows no button instead of reading outside the clip list.
  static AMyButton* ForColour(const std::vector<OClip*>& border_clips, int colour);

  void Tick(int elapsed) override;
  // The point in its screen's coordinates; true when it is over the button.
  bool OnMouseMove(int x, int y, bool held) override;

  int m_PulseStep = 0;
  uint8_t m_Hovered = 0;
  int m_ColourIndex = 0;  // the side's colour - 1: the animation its sparkles show

 private:
  void StepPulse();
  void ThrowSparkle();
};

}  // namespace SpaceVorlix
