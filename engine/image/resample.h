#pragma once

// Area-weighted resampling of 24-bit pixel rows in fixed point (4096 = 1.0).
// Rows are walked in memory order and channels byte by byte, so the layout
// (bottom-up, blue-green-red) does not matter to the arithmetic. Strides are
// passed explicitly: a frame of a sprite container shares its section's rows
// with its neighbours, so its stride is the section's, not its own width's.

#include <cstdint>
#include <vector>

// One sample of the axis being walked.
//   w0: this sample's weight in the current output sample;
//   w1 > 0: it also reaches into the next output sample with weight w1, and
//           the walk moves on to that sample;
//   w1 == -1: it ends the current output sample exactly; the walk moves on;
//   w1 == 0: the walk stays on the current output sample.
struct ResampleEntry {
  int32_t w0 = 0;
  int32_t w1 = 0;
};

inline constexpr int32_t kResampleOne = 4096;

// `count` entries. Shrinking: count source samples fold into `other` output
// samples. Enlarging: count output samples are spread over `other` source
// samples. Either way other may not exceed count: such a table, or one with
// a count or other below 1, comes back empty (its weights would go wrong).
std::vector<ResampleEntry> BuildResampleTable(int count, int other, bool shrinking);

// Both target sizes at most the source's; otherwise the target is left alone.
void DownscaleImage(const uint8_t* source, int source_width, int source_height, int source_stride,
                    uint8_t* target, int target_width, int target_height, int target_stride);

// Both target sizes at least the source's; otherwise the target is left alone.
void UpscaleImage(const uint8_t* source, int source_width, int source_height, int source_stride,
                  uint8_t* target, int target_width, int target_height, int target_stride);
