#include "game/star.h"

#include "plat/rand.h"

namespace {

// The frames of the animation the clip shows now. A picture stored without
// animations shows its own frames; an animation index the clip does not
// have falls back to animation 0, as SetFrame does.
int shown_frame_count(const OClip& clip) {
  if (clip.HasFrames() || !clip.HasAnimations()) return static_cast<int>(clip.m_Frames.size());
  const int count = static_cast<int>(clip.m_Animations.size());
  const int index = (clip.m_AnimIndex < 0 || clip.m_AnimIndex >= count) ? 0 : clip.m_AnimIndex;
  return static_cast<int>(clip.m_Animations[index]->m_Frames.size());
}

}  // namespace

void AStar::Tick(int elapsed) {
  OClip::Tick(elapsed);
  if (m_Transparency < 0) SetTransparency(kFlashStart);
  if (m_FadeStep != 0) {
    int t = m_Transparency + m_FadeStep;
    if (t >= 256) {
      m_FadeStep = 0;
      m_Life = kDead;
      t = 255;
    }
    if (t < 0) {
      // Fully opaque: turn round and fade out.
      m_FadeStep = -m_FadeStep;
      t = 0;
    }
    SetTransparency(t);
  }
  if (m_RandomFrame) {
    const int n = shown_frame_count(*this);
    SetFrame(n > 0 ? plat::crt_rand() % n : 0, m_AnimIndex);
  }
}
