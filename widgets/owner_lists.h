#pragma once

// Taking a widget's clips off its owner screen and deleting them. A clip
// the owner refused (one without frames) is on none of its lists and is
// deleted here all the same.

#include <algorithm>

#include "engine/clip/clip.h"
#include "engine/screen/clip_control.h"
#include "engine/screen/engine.h"

namespace owner_lists {

inline bool listed(const OEngine* owner, const OClip* clip) {
  return owner && std::find(owner->m_Clips.begin(), owner->m_Clips.end(), clip) != owner->m_Clips.end();
}

inline void remove_and_delete(OEngine* owner, OClip* clip) {
  if (!clip) return;
  if (listed(owner, clip)) {
    owner->RemoveClip(clip, true);
  } else {
    delete clip;
  }
}

inline void remove_and_delete(OEngine* owner, OClipControl* control) {
  if (!control) return;
  if (listed(owner, control)) {
    owner->RemoveControl(control, true);
  } else {
    delete control;
  }
}

}  // namespace owner_lists
