/*
 * Allocates a section's pixels, counts them against the picture budget and hands out columns from
 * left to right. Create comes before Attach, which checks each record against the size Create
 * stored. Detach just lowers the user count, while Release also deletes.
 */
#include "engine/image/dib_section.h"

#include <new>

#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"

std::atomic<int> DibSection::s_Live{0};

DibSection::DibSection() { ++s_Live; }

DibSection::~DibSection() {
  picture_budget::refund(m_Charged);
  --s_Live;
}

bool DibSection::Create(int width, int height) {
  m_Width = width;
  m_Height = height;
  m_Dib.reset();
  m_Bits = nullptr;
  m_Stride = 0;
  picture_budget::refund(m_Charged);
  m_Charged = 0;
  if (!plat::screen_dc_available()) return false;
  if (width > 0 && height > 0) {
    if (!picture_budget::charge(plat::dib_bytes(width, height), &m_Charged)) return false;
  }
  try {
    m_Dib = plat::create_dib_24(width, height);
  } catch (const std::bad_alloc&) {
    m_Dib.reset();
  }
  if (!m_Dib) {
    // The charge was taken before allocating, so a failure hands it back; the zero keeps the
    // destructor from refunding it again.
    picture_budget::refund(m_Charged);
    m_Charged = 0;
    return false;
  }
  m_Stride = m_Dib->stride;
  m_Bits = m_Dib->bits;
  return true;
}

bool DibSection::CreateFor(const OBitmap* bitmap) {
  return Create(bitmap->m_Data->m_Width, bitmap->m_Data->m_Height);
}

bool DibSection::Attach(OBitmap* bitmap) {
  OBitmapData& data = *bitmap->m_Data;
  if (data.m_Width < 0 || data.m_Height < 0) return false;
  // The 64-bit sum cannot overflow. With 60 of 100 columns taken, a width of 40 fits and 41 is
  // refused.
  if (int64_t{m_NextColumn} + data.m_Width > m_Width || data.m_Height > m_Height) return false;
  data.m_PlaceX = m_NextColumn;
  data.m_PlaceY = 0;
  data.m_Section = this;
  m_NextColumn += data.m_Width;
  ++m_Users;
  return true;
}

bool DibSection::Detach(OBitmap*) {
  --m_Users;
  return true;
}

void DibSection::AddUser() { ++m_Users; }

void DibSection::Release(DibSection* section) {
  if (!section) return;
  // A section nobody has used goes from 0 to -1 and is deleted too.
  if (--section->m_Users <= 0) delete section;
}
