#pragma once

// A headless window with 30 ms ticks, screens that record their handlers,
// and frames whose pixels differ from place to place so that a sprite drawn
// one pixel off shows.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_control.h"
#include "engine/screen/clip_edit.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/window.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"
#include "tests/support/reference_rng.h"
#include "tests/support/test_window.h"

namespace screen_test {

namespace hl = plat::headless;

constexpr int kKey = 0xFF00FF;

using test_pixels::at;
using test_pixels::get;
using test_pixels::put;

using test_rng::Rng;

inline OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

// Every pixel differs from its neighbours; with `key_every` > 0 one pixel in
// that many is the colour key.
inline OBitmap* pattern(int w, int h, uint32_t seed, int key_every = 0) {
  auto* b = new OBitmap;
  b->Create(w, h, 0);
  Rng rng(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = static_cast<uint32_t>(rng.next() << 9 ^ rng.next()) & 0xFFFFFF;
      if (c == static_cast<uint32_t>(kKey)) c ^= 1;
      if (key_every > 0 && rng.below(key_every) == 0) c = kKey;
      put(*b, x, y, c);
    }
  }
  b->m_ColourKey = key_every > 0 ? kKey : -1;
  return b;
}

// A pattern with a transparency plane of mixed levels (opaque, clear,
// translucent), as the sub-pixel sprites have.
inline OBitmap* planed(int w, int h, uint32_t seed) {
  OBitmap* b = pattern(w, h, seed);
  b->CreateAlphaPlane();
  Rng rng(seed ^ 0x5555);
  uint8_t* plane = b->AlphaPlane();
  for (int i = 0; i < w * h; ++i) {
    const int r = rng.below(4);
    plane[i] = static_cast<uint8_t>(r == 0 ? 0 : r == 1 ? 255 : rng.below(256));
  }
  return b;
}

inline OClip* leaf(const std::vector<OBitmap*>& frames) {
  auto* clip = new OClip;
  for (OBitmap* f : frames) clip->AddFrame(f);
  return clip;
}

// A group of `animations` animations of `frames` frames each; every frame a
// different pattern of w x h.
inline void fill_group(OClip& clip, int animations, int frames, int w, int h, uint32_t seed) {
  for (int a = 0; a < animations; ++a) {
    OClip* anim = clip.AddAnimation();
    for (int f = 0; f < frames; ++f) anim->AddFrame(pattern(w, h, seed + 17 * a + f, 7));
  }
  clip.SetFrame(0, 0);
}

// What a screen's handlers were told, in order.
class RecordingEngine : public OEngine {
 public:
  using OEngine::OEngine;

  void OnButtonClick(OClipControl* control) override {
    clicks.push_back(control);
    log.push_back("click");
  }
  void OnChildClosed(OEngine* child, int result) override {
    closed.push_back({child, result});
    log.push_back("child_closed " + std::to_string(result));
  }
  void OnClipExpired(OClip* /*clip*/) override { log.push_back("screen_expired"); }
  void OnClipWaypoint(OClip* /*clip*/, const PointSpeed& w) override {
    log.push_back("screen_waypoint " + std::to_string(static_cast<int>(w.x)) + " " +
                  std::to_string(static_cast<int>(w.y)));
  }
  void OnClipPathDone(OClip* clip, const PointSpeed& w) override {
    log.push_back("screen_path_done " + std::to_string(static_cast<int>(w.x)) + " vx " +
                  std::to_string(static_cast<int>(clip->m_VX)));
  }

  std::vector<OClipControl*> clicks;
  std::vector<std::pair<OEngine*, int>> closed;
  std::vector<std::string> log;
};

// Tells its screen's log about its own hooks; counts its deletion.
class LoggingClip : public OClip {
 public:
  LoggingClip(std::vector<std::string>* log, int* deleted = nullptr) : log_(log), deleted_(deleted) {}
  ~LoggingClip() override {
    if (deleted_) ++*deleted_;
  }
  void OnWaypoint(const PointSpeed& w) override {
    log_->push_back("clip_waypoint " + std::to_string(static_cast<int>(w.x)));
  }
  void OnPathDone(const PointSpeed& w) override {
    log_->push_back("clip_path_done " + std::to_string(static_cast<int>(w.x)) + " vx " +
                    std::to_string(static_cast<int>(m_VX)));
  }
  void OnExpire() override { log_->push_back("clip_expire"); }
  void Tick(int elapsed) override {
    log_->push_back("tick " + name);
    OClip::Tick(elapsed);
  }
  std::string name;

 private:
  std::vector<std::string>* log_;
  int* deleted_;
};

using test_window::TestWindow;

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWindowWidth = 320, kWindowHeight = 240;

  void SetUp() override {
    hl::reset();
    hl::use_synthetic_font(true);
    CurrentScreen = nullptr;
    OClipEdit::s_BlinkTimer = 0;
    CurrentTextStyle = TextStyle{};
    window.SetTickInterval(30);
    window.SetBackgroundColour(0x123456);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", kWindowWidth, kWindowHeight, plat::kShowNormal));
  }

  void TearDown() override {
    CurrentScreen = nullptr;
    hl::use_synthetic_font(false);
  }

  // The window's pixels inside the rectangle, row by row.
  static std::vector<uint32_t> front(const plat::Rect& r) {
    const std::vector<uint32_t> all = hl::front_buffer();
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) out.push_back(all[static_cast<size_t>(y) * kWindowWidth + x]);
    }
    return out;
  }

  static std::vector<uint32_t> pixels(const OBitmap& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) out.push_back(get(b, x, y));
    }
    return out;
  }

  TestWindow window;
};

}  // namespace screen_test
