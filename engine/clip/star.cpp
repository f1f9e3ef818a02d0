/*
 * Fades a sparkle after the clip's own tick: with step -15 the transparency runs 15, 0, 0, then 15
 * up to 255, and the tick after that ends its life.
 */
#include "engine/clip/star.h"

#include "engine/clip/clip_anim.h"
#include "plat/rand.h"

std::atomic<int64_t> AStar::s_Made{0};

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
    SetFrame(plat::random_below(clip_anim::frame_count(*this, m_AnimIndex)), m_AnimIndex);
  }
}
