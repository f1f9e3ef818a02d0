#include "clip.h"

// Sprite containers are not read yet: a load empties the clip and fails, so
// callers take their missing-file paths.
bool OClip::Load(std::string_view /*path*/) {
  Clear();
  Reset();
  return false;
}
