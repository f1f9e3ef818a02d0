#pragma once

// Reading a sprite container (clp_format.h) into a clip. OClip::Load maps
// the file and hands its bytes to load_container; tests and the fuzzer hand
// it a memory block. Either way it is the same code.

#include <cstdint>
#include <span>

#include "engine/clip/clip.h"

namespace clp {

// Bounds for input that is not one of the program's own containers. The
// program's own loads use none: a container may describe pictures up to the
// platform's largest section.
struct LoadLimits {
  // Pixels of the largest picture allowed: the shared section, a frame as
  // its head gives it, and a JPEG frame as its data declares it.
  int64_t max_pixels = INT64_MAX;
};

// Empties the clip and reads the container into it. False on any fault of
// the data; the clip then keeps the frames already placed and nothing else
// that was read.
bool load_container(OClip& clip, std::span<const uint8_t> file, const LoadLimits& limits = {});

}  // namespace clp
