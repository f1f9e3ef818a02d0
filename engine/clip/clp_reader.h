#pragma once

// Reading a sprite container (clp_format.h) into a clip. OClip::Load maps
// the file and hands its bytes to load_container; tests and the fuzzer hand
// it a memory block. Either way it is the same code.

#include <cstdint>
#include <span>

#include "engine/clip/clip.h"
#include "engine/image/picture_limits.h"

namespace clp {

// The largest container file read: three times the data set's largest (the
// help's 1.3 MB). Deciphering a frame that fills it takes some 60 ms (the
// cipher runs at about 70 MB/s), and its pictures are bounded besides. A
// larger file is refused before it is mapped.
inline constexpr int64_t kMaxContainerBytes = int64_t{4} << 20;

// What one container may cost. The program's loads use the picture limits;
// the fuzzer asks for less, which keeps every input quick while the
// program's per-picture limit is still the one that turns away a huge
// picture.
struct LoadLimits {
  // Pixels of the largest picture allowed: the shared section, a frame as
  // its head gives it, and a JPEG frame as its data declares it.
  int64_t max_pixels = picture_limits::kMaxPixels;
  // Pixel memory of the whole container, counted before it is allocated:
  // the shared section, every frame made at its head's size outside it,
  // every JPEG picture of another size than its head (3 bytes a pixel) and
  // every transparency plane (1 byte a pixel).
  int64_t max_bytes = picture_limits::kMaxFileBytes;
  // Bytes of the file.
  int64_t max_file_bytes = kMaxContainerBytes;
};

// Empties the clip and reads the container into it. False on any fault of
// the data, a file or picture over a limit, or memory that cannot be had; the clip
// then keeps the frames already placed and nothing else that was read.
// Either way a group shows frame 0 of its first animation, its current one.
bool load_container(OClip& clip, std::span<const uint8_t> file, const LoadLimits& limits = {});

}  // namespace clp
