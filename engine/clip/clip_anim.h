#pragma once

// Reading an animation of a clip for its size or frame count. SetFrame
// falls back to animation 0 for an index the clip does not have, and a clip
// stored without animations shows its own frames; these reads fall back
// the same way, so what is measured is what is shown.

#include "engine/clip/clip.h"

namespace clip_anim {

// The clip whose frames animation `index` shows: that animation, animation
// 0 when there is no such animation, or the clip itself when it holds no
// animations.
inline const OClip& shown(const OClip& clip, int index) {
  if (clip.HasFrames() || !clip.HasAnimations()) return clip;
  const int count = static_cast<int>(clip.m_Animations.size());
  return *clip.m_Animations[(index < 0 || index >= count) ? 0 : index];
}

inline int frame_count(const OClip& clip, int index) {
  return static_cast<int>(shown(clip, index).m_Frames.size());
}

}  // namespace clip_anim
