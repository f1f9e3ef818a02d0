#pragma once

// 24-bit images and the blits that draw every sprite. Pixels are stored
// blue, green, red in a DibSection, bottom row first; colours are 0xRRGGBB
// ints everywhere else. A transparency plane, when present, holds one level
// per pixel (0 opaque, 255 clear) in the same bottom-up row order, each row
// exactly `width` bytes, with one spare row and one spare byte on top.

#include <cstdint>
#include <memory>

#include "engine/image/dib_section.h"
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

  // Frees the plane and hands back what it was counted for.
  void DropPlane();

  int m_ShareCount = 0;  // sharers besides the first; 0 = one user
  std::unique_ptr<uint8_t[]> m_Plane;
  int64_t m_PlaneCharged = 0;  // bytes of the plane counted by picture_budget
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

  // System-font text in CurrentTextStyle (bitmap_text.cpp). DrawText and
  // MeasureText open and close their own drawing scope; the scope is
  // process-wide, and opening one closes any open one.
  bool BeginDraw();
  void EndDraw();
  void SelectStyleFont();
  void ReleaseStyleFont();
  // The cell's top-left at (x, y) in the section's top-down rows (row 0 is
  // the spare row), moved by this bitmap's place in the section.
  void DrawText(const char* text, int x, int y);
  // False, outputs untouched, when the text cannot be measured (no screen
  // context, no section).
  bool MeasureText(const char* text, int& width, int& height);
  // Resampling and brightness (resample.cpp).
  OBitmap* ScaledCopy(int width, int height, DibSection* section = nullptr) const;
  void AdjustBrightness(int delta);

  // JPEG decoding (jpeg.cpp). The bitmap takes the image's size: written in
  // place when it already has that size, otherwise created again (in the
  // section, or one of its own). False when the input cannot be read or
  // decoded, or is not a three-component picture (CMYK); the bitmap may then
  // hold a partial image. A stream cut off early decodes what it has.
  bool LoadJpegFile(const char* path, DibSection* section = nullptr);
  bool LoadJpegMemory(const uint8_t* block, size_t size, DibSection* section = nullptr);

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
