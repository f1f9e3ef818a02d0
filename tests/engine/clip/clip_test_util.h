#pragma once

// Frames and recording clips for the sprite tests. Pixels are read from the
// memory layout alone (bottom-up rows, blue-green-red bytes).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

namespace clip_test {

using test_pixels::at;
using test_pixels::get;
using test_pixels::put;

inline uint8_t plane(const OBitmap& b, int x, int y) {
  return b.AlphaPlane()[static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Width() + x];
}

// A frame of one colour.
inline OBitmap* solid(int w, int h, int colour = 0xFFFFFF, DibSection* section = nullptr) {
  auto* b = new OBitmap;
  b->Create(w, h, colour, section);
  return b;
}

// Remembers what the hooks were told, in order.
class RecordingClip : public OClip {
 public:
  using OClip::OClip;
  void OnFrameEvent(int p1, int p2) override { log.push_back("event " + std::to_string(p1) + " " + std::to_string(p2)); }
  void OnExpire() override { log.push_back("expire"); }
  void OnFrameChanged() override { ++frame_changes; }
  std::vector<std::string> log;
  int frame_changes = 0;
};

// A leaf of `frames` frames, frame i being i + 1 pixels wide.
inline void add_frames(OClip& clip, int frames) {
  for (int i = 0; i < frames; ++i) clip.AddFrame(solid(i + 1, 2));
}

class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::reset(); }
};

}  // namespace clip_test
