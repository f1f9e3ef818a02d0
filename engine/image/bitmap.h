#pragma once

// 24-bit images and the blits that draw every sprite. Pixels are stored
// blue, green, red in a DibSection, bottom row first; colours are 0xRRGGBB
// ints everywhere else. A transparency plane, when present, holds one level
// per pixel (0 opaque, 255 clear) in the same bottom-up row order, each row
// exactly `width` bytes, with one spare row and one spare byte on top.

#include <cstdint>
#include <memory>

#include "dib_section.h"
#include "plat/types.h"

// Values of OBitmap::m_Transparency: 0 keyed copy, 1..255 blend level,
// 256 and above (or negative) silhouette in the destination's fill colour.
// With a transparency plane the value is added to each pixel's level.
struct TransparencyMode {
  static constexpr int Keyed = 0;
  static constexpr int Silhouette = 256;
};

// The pixels that one or more bitmaps share.
class OBitmapData {
 public:
  OBitmapData() = default;
  ~OBitmapData();
  OBitmapData(const OBitmapData&) = delete;
  OBitmapData& operator=(const OBitmapData&) = delete;

  int m_ShareCount = 0;  // sharers besides the first; 0 = one user
  std::unique_ptr<uint8_t[]> m_Plane;
  int m_Width = 0;
  int m_Height = 0;
  int m_PlaceX = 0;
  int m_PlaceY = 0;  // always 0: records sit side by side
  DibSection* m_Section = nullptr;
};

class OBitmap {
 public:
  OBitmap();
  // Created at that size in the current fill colour (white); m_Failed tells
  // whether that worked.
  OBitmap(int width, int height, DibSection* section = nullptr);
  // Shares the other's pixels.
  explicit OBitmap(const OBitmap* other);
  virtual ~OBitmap();
  OBitmap(const OBitmap&) = delete;
  OBitmap& operator=(const OBitmap&) = delete;

  void Reset();
  // fill -1 keeps the current fill colour. Without a section the bitmap gets
  // one of its own.
  bool Create(int width, int height, int fill = -1, DibSection* section = nullptr);
  bool ShareData(const OBitmap* other);
  void FreeAlphaPlane();
  // A fresh plane for this record, every byte 255 (replaces an old one).
  // False when the bitmap has no pixels or the plane would be too large.
  bool CreateAlphaPlane();
  // The first pixel (bottom-left of the image), or null without pixels.
  uint8_t* Pixels() const;

  void Fill(const plat::Rect* rect = nullptr);
  void SetColourKey(int colour);
  void Blit(const OBitmap* source, int x, int y, const plat::Rect* rect = nullptr);
  void BlitBilinear(const OBitmap* source, double x, double y, const plat::Rect* rect = nullptr);
  bool MakeAlphaFromPair(const OBitmap* over_white);
  bool CopyFrom(const OBitmap* source);
  void Smooth(const OBitmap* source);

  int Width() const { return m_Data->m_Width; }
  int Height() const { return m_Data->m_Height; }
  // Bytes per memory row of the section the pixels live in (0 without one).
  int Stride() const { return m_Data->m_Section ? m_Data->m_Section->m_Stride : 0; }
  uint8_t* AlphaPlane() const { return m_Data->m_Plane.get(); }
  bool HasPixels() const { return m_Data->m_Section && m_Data->m_Section->m_Bits; }

  int m_OffsetX = 0;
  int m_OffsetY = 0;
  uint8_t m_Failed = 0;
  int m_FillColour = 0xFFFFFF;
  int m_Transparency = TransparencyMode::Keyed;
  OBitmapData* m_Data = nullptr;
  int m_FrameAction = 0;
  int m_ActionParam1 = 0;
  int m_ActionParam2 = 0;
  void* m_SavedObject = nullptr;  // the drawing scope's replaced object (text drawing)
  int m_ColourKey = -1;

 private:
  void ReleaseData();
  // Attaches the fresh record to the section, or to a new one of its own.
  bool PlaceData(DibSection* section);
};
