#pragma once

// How much a picture read from a file may cost. Every reader of pictures
// (JPEG files and blocks, the frames and shared sections of sprite
// containers) checks a size it has read against these before it allocates
// anything for it, so that a damaged or planted file of a few hundred bytes
// cannot claim gigabytes or minutes. A picture over a limit fails exactly as
// a damaged one does.
//
// The limits are sized from what the data set needs, with room to spare:
// the largest picture is the 800 x 600 background (480,000 pixels), the
// largest shared section a font strip of 1872 x 50, the largest container
// the background at 1.4 MB of pixels, and every container the program
// loads decodes to about 6 MB together.

#include <cstdint>

namespace picture_limits {

// Pixels of the largest picture: 1024 x 1024, twice the background.
inline constexpr int64_t kMaxPixels = int64_t{1} << 20;

// Pixel memory that the pictures of one file may claim together (pixels at
// 3 bytes, transparency planes at 1): two of the largest pictures with
// their planes, five times the largest container. 8 MB.
inline constexpr int64_t kMaxFileBytes = 2 * 4 * kMaxPixels;

// Pixel memory that every picture read from a file may hold at once, the
// whole session through: containers and help pictures alike (see
// picture_budget.h). Ten times what the data set holds. 64 MB.
inline constexpr int64_t kMaxSessionBytes = 64 * kMaxPixels;

// What the help's pictures leave free of that allowance for the containers
// the program cannot start or play without: half of it, five times what
// they need.
inline constexpr int64_t kHelpKeepsFree = kMaxSessionBytes / 2;

// What libjpeg may allocate while it decodes one picture. A progressive
// picture keeps every coefficient of the whole image, 2 bytes each: for the
// largest picture with three full-resolution components that is 6 bytes a
// pixel, and the row buffers need far less than the rest. 8 MB.
inline constexpr int64_t kMaxDecoderBytes = 8 * kMaxPixels;

// Decoding work, counted in pixel passes: a JPEG costs its pixels once for
// every scan read and once more for its output (a baseline picture, one
// scan, costs two passes), raw pixels one pass. The work is counted as it
// is done, before the pass, whatever becomes of the picture afterwards:
// kept, shared, or dropped as a frame that no placement uses. A file whose
// work would pass an allowance fails at that pass, as a damaged one does.
//
// One file (a container, or a picture the help names): sixteen passes over
// the largest picture, 50 to 100 ms of decoding (a 1024 x 1024 picture of
// noise, every scan full of data, decodes at 3 to 6 ms a scan). The data
// set's costliest file, the 800 x 600 background, needs two passes of
// 480,000 pixels: under a seventeenth of it.
inline constexpr int64_t kMaxFileWork = 16 * kMaxPixels;

// The whole run: what may be spent at once, and what comes back each second
// of the program's clock, up to that. The data set's start (the intro, the
// main screen, the help and its pictures) spends 2.8 million passes; 64
// passes of the largest picture, 24 times that, is under half a second of
// decoding, however hostile every file. What comes back, eight passes of
// the largest picture a second (under 5% of the machine's time), lets a
// long session reload its pictures (the background after each change of
// its light, 0.96 million passes) without end.
inline constexpr int64_t kMaxRunWork = 64 * kMaxPixels;
inline constexpr int64_t kRunWorkPerSecond = 8 * kMaxPixels;

// What the help's pictures leave of the run's allowance for the containers
// the program cannot start or play without.
inline constexpr int64_t kHelpKeepsWorkFree = kMaxRunWork / 2;

// Scans one JPEG may hold. Every scan of a progressive picture passes over
// the whole image once; the program's pictures have 10 at most, common
// encoders a dozen, while a planted file can hold thousands in a few
// kilobytes, each costing a pass.
inline constexpr int kMaxJpegScans = 50;

// Animation and placement records of one container. The data set's fonts
// have 39 animations and at most 79 placements. Each record costs far more
// in memory than in the file (an animation is a sprite of about 1 KB made
// from 4 bytes), so besides these counts the records of a container may
// cost at most kRecordBytesFree plus kRecordBytesPerFileByte times the
// file's size.
inline constexpr int kMaxAnimations = 1000;
inline constexpr int kMaxPlacements = 10000;
inline constexpr int64_t kRecordBytesPerFileByte = 8;
// Besides what the file's size allows: room for about sixty animations
// (a small container may well have more records than pictures).
inline constexpr int64_t kRecordBytesFree = 64 * 1024;

inline constexpr bool within(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && (width == 0 || height <= kMaxPixels / width);
}

}  // namespace picture_limits
