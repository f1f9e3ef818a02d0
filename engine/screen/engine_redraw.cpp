// Drawing a screen: everything (Full), or only the rectangles whose clips
// changed since the last pass (Dirty). A dirty pass must leave the window
// exactly as a full redraw of the same state would.

#include <algorithm>
#include <vector>

#include "engine/screen/engine.h"
#include "engine/window/window.h"

namespace screen_redraw {

namespace {

// Far inside the int range: a position plus a size or a screen offset stays
// representable.
constexpr int kPixelLimit = 1 << 30;

// The integer part that OBitmap::BlitBilinear draws at: negative positions
// step one further down.
int bilinear_origin(double value) { return to_pixel(value < 0 ? value - 1 : value); }

// Where a layer's top-left lands. A sprite's pixel position is its position
// truncated toward zero, and its layers keep their offsets from it, so that
// a clip of several layers looks the same wherever it stands (truncating the
// sum instead would shift a layer by one pixel where the position and the
// layer straddle zero). A sub-pixel clip is placed by the bilinear blit.
int layer_origin(double position, int offset, bool sub_pixel) {
  return sub_pixel ? bilinear_origin(offset + position) : to_pixel(position) + offset;
}

plat::Rect intersection(const plat::Rect& a, const plat::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

plat::Rect bounding_box(const plat::Rect& a, const plat::Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Animation index × 1000 + the animation's frame for a group, the frame for
// a leaf.
int frame_signature(const OClip& clip) {
  if (clip.HasFrames()) return clip.m_FrameIndex;
  if (!clip.HasAnimations()) return 0;
  const int count = static_cast<int>(clip.m_Animations.size());
  if (clip.m_AnimIndex < 0 || clip.m_AnimIndex >= count) return clip.m_AnimIndex * 1000;
  return clip.m_AnimIndex * 1000 + clip.m_Animations[clip.m_AnimIndex]->m_FrameIndex;
}

plat::Rect last_rect(const ClipRedrawRecord& r) {
  return {r.m_LastX, r.m_LastY, r.m_LastX + r.m_LastWidth, r.m_LastY + r.m_LastHeight};
}

void record_current(ClipRedrawRecord& r, const plat::Rect& rect) {
  r.m_CurX = rect.left;
  r.m_CurY = rect.top;
  r.m_CurWidth = rect.width();
  r.m_CurHeight = rect.height();
}

void record_last(ClipRedrawRecord& r, const plat::Rect& rect) {
  r.m_LastX = rect.left;
  r.m_LastY = rect.top;
  r.m_LastWidth = rect.width();
  r.m_LastHeight = rect.height();
}

// Draws one layer of the clip where it belongs; with `area`, only the part
// of it inside that rectangle of the target.
void draw_layer(OBitmap& target, const OClip& clip, const OBitmap* layer, const plat::Rect* area) {
  const bool sub_pixel = clip.m_SubPixel != 0;
  const int ox = layer_origin(clip.m_X, layer->m_OffsetX, sub_pixel);
  const int oy = layer_origin(clip.m_Y, layer->m_OffsetY, sub_pixel);
  plat::Rect source;
  if (area) source = {area->left - ox, area->top - oy, area->right - ox, area->bottom - oy};
  const plat::Rect* part = area ? &source : nullptr;
  if (sub_pixel) {
    target.BlitBilinear(layer, layer->m_OffsetX + clip.m_X, layer->m_OffsetY + clip.m_Y, part);
  } else {
    target.Blit(layer, ox, oy, part);
  }
}

}  // namespace

int to_pixel(double value) {
  if (!(value > -kPixelLimit)) return -kPixelLimit;  // also NaN
  if (value > kPixelLimit) return kPixelLimit;
  return static_cast<int>(value);
}

plat::Rect clip_rect(const OClip& clip) {
  const OBitmap* layer = clip.CurrentFrame();
  if (!layer) {
    const int x = to_pixel(clip.m_X), y = to_pixel(clip.m_Y);
    return {x, y, x, y};
  }
  const bool sub_pixel = clip.m_SubPixel != 0;
  const int x = layer_origin(clip.m_X, layer->m_OffsetX, sub_pixel);
  const int y = layer_origin(clip.m_Y, layer->m_OffsetY, sub_pixel);
  return {x, y, x + layer->Width(), y + layer->Height()};
}

bool overlaps(const plat::Rect& a, const plat::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A listed rectangle that `rect` reaches only after growing past it stays:
// the list may hold overlapping rectangles, which are then painted twice.
void merge_rect(std::vector<plat::Rect>& list, plat::Rect rect) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (overlaps(list[i], rect)) {
      rect = bounding_box(rect, list[i]);
    } else {
      list[kept++] = list[i];
    }
  }
  list.resize(kept);
  if (!rect.empty()) list.push_back(rect);
}

}  // namespace screen_redraw

using namespace screen_redraw;

void CollectClipDirtyRects(OClip* clip, std::vector<plat::Rect>& list) {
  ClipRedrawRecord& r = clip->m_Redraw;
  const int signature = frame_signature(*clip);
  const plat::Rect current = clip_rect(*clip);
  record_current(r, current);
  const bool visible = clip->m_Visible != 0, drawn = r.m_Drawn != 0;
  const bool dirty = current != last_rect(r) || signature != r.m_LastSignature || clip->m_SubPixel ||
                     visible != drawn || clip->m_ForceRedraw || clip->m_Transparency != r.m_LastTransparency;
  if (dirty) {
    // The last rectangle goes in whatever the drawn flag says: a clip
    // marked for repainting, or drawn only by a full redraw, may have moved
    // since, and its old picture must go. A clip just added has no last
    // rectangle (AddClip empties it).
    merge_rect(list, last_rect(r));
    merge_rect(list, current);
  }
  record_last(r, current);
  r.m_Drawn = visible ? 1 : 0;
  r.m_LastTransparency = clip->m_Transparency;
  r.m_LastSignature = signature;
}

void OEngine::DrawClip(const OClip& clip, const plat::Rect* area) {
  for (const OBitmap* layer : clip.m_Layers) {
    if (layer) draw_layer(*m_BackBuffer, clip, layer, area);
  }
}

// A clip of one layer draws the part inside both its box and the rectangle.
// Clips of several layers (edit fields, check boxes) draw each layer inside
// the rectangle: their layers need not lie within the frame.
void OEngine::DrawClipInDirtyRect(const OClip& clip, const plat::Rect& rect) {
  const ClipRedrawRecord& r = clip.m_Redraw;
  const plat::Rect box{r.m_CurX, r.m_CurY, r.m_CurX + clip.m_Width, r.m_CurY + clip.m_Height};
  if (!overlaps(box, rect)) return;
  if (clip.m_Layers.size() >= 2) {
    DrawClip(clip, &rect);
    return;
  }
  const plat::Rect inside = intersection(box, rect);
  if (!clip.m_Layers.empty() && clip.m_Layers[0]) draw_layer(*m_BackBuffer, clip, clip.m_Layers[0], &inside);
}

void OEngine::PresentArea(const plat::Rect* rect) {
  if (m_Present && m_Window) m_Window->Present(m_BackBuffer, m_X, m_Y, rect);
}

void OEngine::RedrawAll() {
  if (!m_BackBuffer) return;
  m_BackBuffer->m_FillColour = m_BackgroundColour;
  m_BackBuffer->Fill();
  for (OClip* clip : m_Clips) {
    ClipRedrawRecord& r = clip->m_Redraw;
    const plat::Rect rect = clip_rect(*clip);
    record_current(r, rect);
    record_last(r, rect);
    r.m_LastTransparency = clip->m_Transparency;
    if (clip->m_Visible) DrawClip(*clip, nullptr);
  }
  PresentArea(nullptr);
}

void OEngine::RedrawDirty() {
  if (!m_BackBuffer) return;
  for (OClip* clip : m_Clips) CollectClipDirtyRects(clip, m_DirtyRects);
  m_BackBuffer->m_FillColour = m_BackgroundColour;
  for (const plat::Rect& rect : m_DirtyRects) {
    m_BackBuffer->Fill(&rect);
    for (const OClip* clip : m_Clips) {
      if (clip->m_Visible) DrawClipInDirtyRect(*clip, rect);
    }
  }
  for (const plat::Rect& rect : m_DirtyRects) PresentArea(&rect);
  m_DirtyRects.clear();
}

// The area the clip was last drawn in, and the one it would take now. Only
// a screen whose dirty pass will consume the list collects it: others
// repaint everything or nothing, and their list would only grow.
void OEngine::InvalidateClip(const OClip* clip) {
  if (!m_BackBuffer || m_DrawMode != EngineDrawMode::Dirty || !clip) return;
  const ClipRedrawRecord& r = clip->m_Redraw;
  const int x = to_pixel(clip->m_X), y = to_pixel(clip->m_Y);
  const plat::Rect rect{std::min(r.m_LastX, x), std::min(r.m_LastY, y), std::max(r.m_LastX, x) + clip->m_Width,
                        std::max(r.m_LastY, y) + clip->m_Height};
  if (!rect.empty()) m_DirtyRects.push_back(rect);
}

// The whole stack beneath this screen, bottom first. A screen met twice
// (one activated again over its own cover) ends the walk.
void OEngine::RedrawUnderlying() {
  std::vector<OEngine*> below;
  for (OEngine* s = m_Parent; s && s != this; s = s->m_Parent) {
    if (std::find(below.begin(), below.end(), s) != below.end()) break;
    below.push_back(s);
  }
  for (auto it = below.rbegin(); it != below.rend(); ++it) (*it)->RedrawAll();
}
