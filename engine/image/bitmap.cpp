#include "engine/image/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "engine/image/picture_budget.h"
#include "engine/image/pixel_rows.h"

using namespace image_rows;

OBitmapData::~OBitmapData() {
  DropPlane();
  if (m_Section && m_Section->m_Users <= 0) delete m_Section;
}

void OBitmapData::DropPlane() {
  m_Plane.reset();
  picture_budget::refund(m_PlaneCharged);
  m_PlaneCharged = 0;
}

OBitmap::OBitmap() : m_Data(new OBitmapData) {}

OBitmap::OBitmap(int width, int height, DibSection* section) : m_Data(new OBitmapData) {
  Create(width, height, -1, section);
}

OBitmap::OBitmap(const OBitmap* other) : m_Data(new OBitmapData) { ShareData(other); }

OBitmap::~OBitmap() { ReleaseData(); }

void OBitmap::ReleaseData() {
  OBitmapData* data = m_Data;
  if (!data) return;
  if (data->m_ShareCount > 0) {
    --data->m_ShareCount;
  } else {
    data->DropPlane();
    // Every record that took a place in a section holds one of its users,
    // whether or not the section's memory could be made, so that a failed
    // section goes with its record.
    if (data->m_Section) data->m_Section->Detach(this);
    delete data;
  }
  m_Data = nullptr;
}

void OBitmap::Reset() {
  ReleaseData();
  m_Data = new OBitmapData;
  m_OffsetX = m_OffsetY = 0;
  m_FrameAction = m_ActionParam1 = m_ActionParam2 = 0;
  m_SavedObject = nullptr;
  m_FillColour = 0xFFFFFF;
  m_Transparency = TransparencyMode::Keyed;
  m_ColourKey = -1;
}

// Memory that cannot be had fails the creation like a section that cannot
// be made: no std::bad_alloc leaves here, so a reader that makes a picture
// while a decoder holds memory of its own gets the chance to free it.
bool OBitmap::Create(int width, int height, int fill, DibSection* section) {
  OBitmapData* fresh = new (std::nothrow) OBitmapData;
  if (!fresh) {
    m_Failed = 1;
    return false;
  }
  // The old record may be the last user of the section the bitmap is made
  // again in: hold the section while the record goes.
  const bool hold = section && section->m_Users > 0;
  if (hold) section->AddUser();
  ReleaseData();
  m_Data = fresh;
  m_Data->m_Width = width;
  m_Data->m_Height = height;
  bool placed = false;
  try {
    placed = PlaceData(section);
  } catch (const std::bad_alloc&) {
    placed = false;
  }
  if (hold) DibSection::Release(section);
  // The flag tells about the last creation only.
  m_Failed = !placed || !m_Data->m_Section || !m_Data->m_Section->m_Bits;
  if (m_Failed) return false;
  if (fill != -1) m_FillColour = fill;
  Fill();
  return true;
}

bool OBitmap::PlaceData(DibSection* section) {
  if (section) return section->Attach(this);
  auto own = std::make_unique<DibSection>();
  own->CreateFor(this);
  if (!own->Attach(this)) return false;
  own.release();  // the record holds it now
  return true;
}

bool OBitmap::ShareData(const OBitmap* other) {
  if (!other) return false;
  if (other->m_Data != m_Data) {
    ReleaseData();
    m_Data = other->m_Data;
    ++m_Data->m_ShareCount;
  }
  m_Transparency = other->m_Transparency;
  m_ColourKey = other->m_ColourKey;
  m_OffsetX = other->m_OffsetX;
  m_OffsetY = other->m_OffsetY;
  return true;
}

void OBitmap::FreeAlphaPlane() { m_Data->DropPlane(); }

bool OBitmap::CreateAlphaPlane() {
  if (!HasPixels()) return false;
  const int64_t bytes = plane_bytes(Width(), Height());
  if (bytes > plat::kMaxDibBytes) return false;
  m_Data->DropPlane();
  int64_t charged = 0;
  if (!picture_budget::charge(bytes, &charged)) return false;
  std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  if (!plane) {
    picture_budget::refund(charged);
    return false;
  }
  std::memset(plane.get(), 255, static_cast<size_t>(bytes));
  m_Data->m_Plane = std::move(plane);
  m_Data->m_PlaneCharged = charged;
  return true;
}

uint8_t* OBitmap::Pixels() const {
  // Drawing of this platform layer is finished when its call returns, so
  // there is no batch to flush before the pixels are touched.
  if (!HasPixels()) return nullptr;
  const DibSection& section = *m_Data->m_Section;
  return section.m_Bits + 3 * static_cast<ptrdiff_t>(m_Data->m_PlaceX) +
         static_cast<ptrdiff_t>(m_Data->m_PlaceY) * section.m_Stride;
}

void OBitmap::Fill(const plat::Rect* rect) {
  if (!HasPixels()) return;
  int left = 0, top = 0, right = Width(), bottom = Height();
  if (rect) {
    left = std::max(rect->left, 0);
    top = std::max(rect->top, 0);
    right = std::min(rect->right, Width());
    bottom = std::min(rect->bottom, Height());
  }
  if (left >= right || top >= bottom) return;
  const size_t row_bytes = 3 * static_cast<size_t>(right - left);
  // Paint the bottom-most row, then copy it upward.
  uint8_t* first = pixel_at(*m_Data, left, bottom - 1);
  for (int x = 0; x < right - left; ++x) store_rgb(first + 3 * x, m_FillColour);
  uint8_t* row = first;
  for (int y = bottom - 2; y >= top; --y) {
    row += Stride();
    std::memcpy(row, first, row_bytes);
  }
}

void OBitmap::SetColourKey(int colour) {
  if (colour != -1) {
    m_ColourKey = colour;
    return;
  }
  // Without pixels there is no top-left colour to take: no key.
  m_ColourKey = (HasPixels() && Width() > 0 && Height() > 0) ? load_rgb(pixel_at(*m_Data, 0, 0)) : -1;
}

bool OBitmap::MakeAlphaFromPair(const OBitmap* over_white) {
  if (!over_white || over_white->Width() != Width() || over_white->Height() != Height()) return false;
  if (!over_white->HasPixels() || !CreateAlphaPlane()) return false;
  const int w = Width();
  uint8_t* black = Pixels();
  const uint8_t* white = over_white->Pixels();
  uint8_t* plane = AlphaPlane();
  for (int r = 0; r < Height(); ++r) {
    alpha_from_pair_row(black, white, plane, w);
    black += Stride();
    white += over_white->Stride();
    plane += w;
  }
  return true;
}

bool OBitmap::CopyFrom(const OBitmap* source) {
  if (!source) return false;
  // Copying from itself: keep the pixels alive while the record is replaced.
  OBitmap keep(source == this ? source : nullptr);
  if (source == this) source = &keep;
  Create(source->Width(), source->Height(), -1, nullptr);
  if (source->AlphaPlane() && CreateAlphaPlane()) {
    std::memcpy(AlphaPlane(), source->AlphaPlane(),
                static_cast<size_t>(plane_bytes(Width(), Height())));
  }
  if (!source->HasPixels() || !HasPixels() || Width() <= 0 || Height() <= 0) return false;
  if (source->m_Transparency != 0) return true;
  const uint8_t* s = source->Pixels();
  uint8_t* d = Pixels();
  for (int r = 0; r < Height(); ++r) {
    copy_keyed_row(d, s, Width(), source->m_ColourKey);
    s += source->Stride();
    d += Stride();
  }
  return true;
}

void OBitmap::Smooth(const OBitmap* source) {
  if (!source) return;
  OBitmap keep(source == this ? source : nullptr);
  if (source == this) source = &keep;
  const int sw = source->Width(), sh = source->Height();
  Create(sw + 1, sh + 1, source->m_FillColour, nullptr);
  if (!HasPixels() || !source->HasPixels()) return;
  // Output memory row m (image row sh - m) averages source memory rows m - 1
  // and m; the frame around the inside keeps the fill colour.
  const int sstride = source->Stride();
  for (int m = 1; m <= sh - 1; ++m) {
    const uint8_t* below = source->Pixels() + static_cast<ptrdiff_t>(m - 1) * sstride;
    uint8_t* d = Pixels() + static_cast<ptrdiff_t>(m) * Stride() + 3;
    smooth_row(d, below, below + sstride, sw - 1);
  }
}
