// Scaled sprites with a transparency plane, made from one picture rendered
// twice: over black (frame 0) and over white (frame 1). Where the renderings
// differ the picture is see-through; the plane records by how much.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "engine/clip/clip.h"

namespace {

// Pictures below this size are scaled up to it.
constexpr int kMinZoomSize = 8;
// The one-pixel frame on each side that ScaledCopy adds.
constexpr int kFrameBorder = 2;

int zoom_bitmap_size(int size) { return std::max(size, kMinZoomSize) + kFrameBorder; }

// Sizes below 1 pixel step cannot progress; they are taken as 1.
int zoom_step(int step) { return std::max(step, 1); }

// The width of the section that holds every size side by side; -1 when it
// would not fit an int.
int64_t zoom_section_width(int from, int to, int step) {
  int64_t width = 0;
  for (int64_t s = from; s <= to; s += step) {
    width += zoom_bitmap_size(static_cast<int>(s));
    if (width > INT_MAX) return -1;
  }
  return width;
}

// Frames drawn over black and white are smoothed alike, so the pair still
// tells the plane apart.
void smooth_in_place(OBitmap* bitmap) {
  OBitmap smoothed;
  smoothed.Smooth(bitmap);
  bitmap->Blit(&smoothed, 0, 0);
}

int centring_offset(int box, int size) { return size < box ? (box - size) / 2 : 0; }

}  // namespace

OClip* OClip::BuildZoomSet(int from, int to, int step) {
  step = zoom_step(step);
  auto* zoom = new OClip(nullptr);
  const int64_t width = zoom_section_width(from, to, step);
  if (width <= 0 || m_Frames.size() < 2) return zoom;
  OBitmap* over_black = m_Frames[0];
  OBitmap* over_white = m_Frames[1];
  auto* section = new DibSection;
  section->Create(static_cast<int>(width), zoom_bitmap_size(to));
  // Held while the frames are made: a failed copy must not take the section
  // with it, and a section no frame went into goes when the claim ends.
  section->AddUser();
  for (int64_t s = from; s <= to; s += step) {
    const int d = std::max(static_cast<int>(s), kMinZoomSize);
    over_black->m_FillColour = 0x000000;
    over_white->m_FillColour = 0xFFFFFF;
    std::unique_ptr<OBitmap> b1(over_black->ScaledCopy(d, d, section));
    std::unique_ptr<OBitmap> b2(over_white->ScaledCopy(d, d, nullptr));
    if (!b1 || !b2) continue;
    if (b1->Width() % 2 != 0) {
      smooth_in_place(b1.get());
      smooth_in_place(b2.get());
    }
    b1->MakeAlphaFromPair(b2.get());
    b1->m_OffsetX = centring_offset(to, b1->Width());
    b1->m_OffsetY = centring_offset(to, b1->Height());
    zoom->AddFrame(b1.release());
  }
  DibSection::Release(section);
  return zoom;
}
