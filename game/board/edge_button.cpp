/*
 * Copies a border clip into a button, then on each tick feeds the window's pointer position
 * through OnMouseMove. That call settles m_Hovered first, and only then does the pulse start or
 * step, so a button just left has its step cleared and stays opaque. StepPulse moves the
 * transparency up and down and now and then adds a sparkle to the screen.
 */
#include "game/board/edge_button.h"

#include "engine/clip/clip_anim.h"
#include "engine/clip/star.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "game/board/board_types.h"
#include "game/flags/game_flags.h"
#include "plat/rand.h"

namespace SpaceVorlix {

namespace {

constexpr int kSparkleChance = 5;
constexpr int kSparkleFadeStep = -5;
constexpr int kSparkleDepth = -100000;

}  // namespace

AMyButton* AMyButton::ForColour(const std::vector<OClip*>& border_clips, int colour) {
  // Colour 1 sits at index 0, so a list of 4 clips serves colours 1 to 4, and colour 5 gives null.
  if (!is_cube_colour(colour) || static_cast<size_t>(colour) > border_clips.size()) return nullptr;
  const OClip* border = border_clips[colour - 1];
  if (!border) return nullptr;
  auto* button = new AMyButton;
  button->CopyFrom(border);
  button->m_ColourIndex = colour - 1;
  return button;
}

void AMyButton::Tick(int elapsed) {
  OClip::Tick(elapsed);
  if (m_Screen && m_Screen->m_Window) {
    int x = 0, y = 0;
    m_Screen->m_Window->GetMousePosition(x, y);
    OnMouseMove(x - m_Screen->m_X, y - m_Screen->m_Y, false);
  }
  if (m_Hovered && m_PulseStep == 0) {
    if (m_Transparency <= 0) m_PulseStep = -kPulseStep;
    if (m_Transparency >= kPulseMost) m_PulseStep = kPulseStep;
  }
  if (m_PulseStep != 0) StepPulse();
}

// From opaque the pulse turns at once and climbs to kPulseMost, then falls.
void AMyButton::StepPulse() {
  int t = m_Transparency + m_PulseStep;
  // With steps of 4, 148 would go to 152: it is held at 150 and the step turns to -4. Falling, 2
  // would go to -2 and is held at 0.
  if (t > kPulseMost) {
    m_PulseStep = -m_PulseStep;
    t = kPulseMost;
  }
  if (t < 0) {
    m_PulseStep = -m_PulseStep;
    t = 0;
  }
  SetTransparency(t);
  // Rolled on each step, with the effect on or off; 0 to 4 out of 0 to 99 throw a sparkle.
  const int r = plat::crt_rand() % 100;
  if (ExplodeEffectOn() && r < kSparkleChance) ThrowSparkle();
}

void AMyButton::ThrowSparkle() {
  if (!GameSparkleClip || !m_Screen) return;
  auto* star = new AStar;
  star->m_FadeStep = kSparkleFadeStep;
  star->m_RandomFrame = 0;
  star->CopyFrom(GameSparkleClip);
  const int dx = plat::random_below(m_Width);
  star->m_X = static_cast<int>(dx + m_X - star->m_Width / 2);
  const int dy = plat::random_below(m_Height);
  star->m_Y = static_cast<int>(dy + m_Y - star->m_Height / 2);
  star->m_Z = kSparkleDepth;
  star->SetFrame(plat::random_below(clip_anim::frame_count(*star, m_ColourIndex)), m_ColourIndex);
  m_Screen->AddClipOrDelete(star);
}

bool AMyButton::OnMouseMove(int x, int y, bool held) {
  if (OClipButton::OnMouseMove(x, y, held)) {
    m_Hovered = 1;
    return true;
  }
  // Repainted when it leaves the pointer (opaque again, its own look); a
  // button that was already at rest is not drawn again every tick.
  if (m_Hovered || m_PulseStep != 0 || m_Transparency != 0) m_Redraw.m_Drawn = 0;
  SetTransparency(0);
  m_PulseStep = 0;
  m_Hovered = 0;
  return false;
}

}  // namespace SpaceVorlix
