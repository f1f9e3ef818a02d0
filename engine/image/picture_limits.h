#pragma once

// How much a picture read from a file may cost. Every reader of pictures
// (JPEG files and blocks, the frames and shared sections of sprite
// containers) checks a size it has read against these before it allocates
// anything for it, so that a damaged or planted file of a few hundred bytes
// cannot claim gigabytes or minutes. A picture over a limit fails exactly as
// a damaged one does.
//
// The largest picture the program shows is an 800 x 600 background; the
// widest shared section is a font strip of a few thousand by a few dozen
// pixels. The limits are far above both and far below what hurts.

#include <cstdint>

namespace picture_limits {

// Pixels of the largest picture: 4096 x 4096, 35 backgrounds' worth.
inline constexpr int64_t kMaxPixels = int64_t{1} << 24;

// Pixel memory that the pictures of one file may claim together (pixels at
// 3 bytes, transparency planes at 1): four of the largest pictures with
// their planes. 256 MB.
inline constexpr int64_t kMaxFileBytes = 4 * 4 * kMaxPixels;

// What libjpeg may allocate while it decodes one picture. A progressive
// picture keeps every coefficient of the whole image, 2 bytes each: for the
// largest picture with three full-resolution components that is 6 bytes a
// pixel, and the row buffers need far less than the rest. 128 MB.
inline constexpr int64_t kMaxDecoderBytes = 8 * kMaxPixels;

// Scans one JPEG may hold. Every scan of a progressive picture passes over
// the whole image once; the program's pictures have 10 at most, common
// encoders a dozen, while a planted file can hold thousands in a few
// kilobytes, each costing a pass.
inline constexpr int kMaxJpegScans = 50;

inline constexpr bool within(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && (width == 0 || height <= kMaxPixels / width);
}

}  // namespace picture_limits
