#pragma once

// Pixel memory for one or more bitmaps, laid out as a bottom-up 24-bit DIB
// with one spare row on top. The frames of a sprite container sit side by
// side in one section, each starting at the column that was free when it was
// attached.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plat/dib.h"

class OBitmap;

class DibSection {
 public:
  DibSection();
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  // Makes the pixel memory: height + 1 rows of the padded stride, zeroed.
  // False without a screen context, when the memory cannot be made, or
  // when a file is being read and the memory would pass the picture budget
  // (the size is kept either way).
  bool Create(int width, int height);
  bool CreateFor(const OBitmap* bitmap);

  // Places the bitmap's pixel record at the next free column. Refused when
  // the record does not fit beside the ones placed before it: an overlong
  // container header must not let frames write past the rows they own.
  bool Attach(OBitmap* bitmap);
  bool Detach(OBitmap* bitmap);

  // Users are the attached pixel records and any other holder (a sprite
  // container keeps its shared section for frames still to come). The last
  // user to go deletes the section, so a holder may drop its claim before or
  // after the frames it made. A section nobody has used yet belongs to
  // whoever made it; sections are heap objects.
  void AddUser();
  static void Release(DibSection* section);

  // Sections alive now, so that a test can see one go with its last user.
  static int LiveCount() { return s_Live.load(); }

  int m_NextColumn = 0;
  int m_Width = 0;
  int m_Height = 0;
  std::unique_ptr<plat::DibMemory> m_Dib;
  int m_Users = 0;
  int m_Stride = 0;
  uint8_t* m_Bits = nullptr;
  // Bytes of the memory counted by picture_budget (made while a file was
  // read); handed back when the memory goes.
  int64_t m_Charged = 0;

 private:
  static std::atomic<int> s_Live;
};
