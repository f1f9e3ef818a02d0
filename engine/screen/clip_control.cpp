/*
 * Decides whether a point hits a control, by its box and, for precise hits, by a pixel of its
 * current frame, and switches its look through SetFrame.
 */
#include "engine/screen/clip_control.h"

#include <cmath>
#include <cstddef>

#include "engine/image/bitmap.h"

namespace {

// 0xRRGGBB of image pixel (x, y), y = 0 the top row.
int pixel_colour(const OBitmap& bitmap, int x, int y) {
  // Rows are stored bottom-up: in a bitmap 10 pixels high, y = 0 reads row 9.
  const uint8_t* p = bitmap.Pixels() + static_cast<ptrdiff_t>(bitmap.Height() - 1 - y) * bitmap.Stride() + 3 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

}  // namespace

OClipControl::OClipControl() : OClip(nullptr) { ClearState(); }

void OClipControl::ClearState() { m_Pressed = m_Focused = m_PreciseHit = 0; }

bool OClipControl::InBox(int x, int y) const {
  return m_X <= x && x <= m_X + m_Width && m_Y <= y && y <= m_Y + m_Height;
}

bool OClipControl::IsTransparentAt(int x, int y) const {
  const OBitmap* layer = CurrentFrame();
  if (!layer || !layer->HasPixels()) return true;
  const double lx = std::floor(x - (m_X + layer->m_OffsetX));
  const double ly = std::floor(y - (m_Y + layer->m_OffsetY));
  // The negated form also sends a NaN to the transparent case, before the casts to int below.
  if (!(lx >= 0 && lx < layer->Width() && ly >= 0 && ly < layer->Height())) return true;
  return pixel_colour(*layer, static_cast<int>(lx), static_cast<int>(ly)) == layer->m_ColourKey;
}

int OClipControl::AnimationShownFor(int animation) const {
  if (!HasAnimations()) return 0;
  // With three animations, requests for -1 and 3 both resolve to 0.
  return (animation < 0 || animation >= static_cast<int>(m_Animations.size())) ? 0 : animation;
}

void OClipControl::ShowAnimation(int animation) {
  if (AnimationShownFor(animation) != m_AnimIndex) SetFrame(0, animation);
}

void OClipControl::ResetToAnimation(int animation) { SetFrame(0, animation); }
