#pragma once

// A headless window with 30 ms ticks and a screen on it, a font clip whose
// glyphs have told-apart sizes, a sparkle clip, a digit clip, and the
// runtime's generator rebuilt so that the tests can say which random
// numbers the code must have drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/star.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "platform/headless/headless.h"
#include "tests/support/reference_rng.h"
#include "tests/support/test_window.h"

namespace cliptext_test {

namespace hl = plat::headless;

using test_rng::Rng;

inline OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

// The '0' glyph is 30 x 36; the other glyphs 32 x 38, but '?' (the last)
// 36 x 40, so the font is 36 x 40 and its pen step 24. Every glyph has two
// frames.
constexpr int kGlyph0Width = 30, kGlyph0Height = 36;
constexpr int kFontWidth = 36, kFontHeight = 40;
constexpr int kPenStep = 24;  // trunc(0.83 * 30)
constexpr int kGlyphs = 39;

inline OClip* make_font() {
  auto* font = new OClip;
  for (int g = 0; g < kGlyphs; ++g) {
    OClip* anim = font->AddAnimation();
    const int w = g == 0 ? kGlyph0Width : g == kGlyphs - 1 ? kFontWidth : 32;
    const int h = g == 0 ? kGlyph0Height : g == kGlyphs - 1 ? kFontHeight : 38;
    anim->AddFrame(solid(w, h, 0x010000 * g + 1));
    anim->AddFrame(solid(w, h, 0x010000 * g + 2));
  }
  font->SetFrame(0, 0);
  return font;
}

// `animations` animations of 10 x 8 frames; animation k has k + 2 frames.
constexpr int kSparkleWidth = 10, kSparkleHeight = 8;
inline OClip* make_sparkle(int animations = 4) {
  auto* sparkle = new OClip;
  for (int a = 0; a < animations; ++a) {
    OClip* anim = sparkle->AddAnimation();
    for (int f = 0; f < a + 2; ++f) anim->AddFrame(solid(kSparkleWidth, kSparkleHeight, 0x100 * a + f + 1));
  }
  sparkle->SetFrame(0, 0);
  return sparkle;
}

// Digits 20 x 30; digit d has d + 3 frames, the last one stopping.
constexpr int kDigitWidth = 20, kDigitHeight = 30;
inline int digit_frames(int d) { return d + 3; }
inline OClip* make_digits() {
  auto* digits = new OClip;
  for (int d = 0; d < 10; ++d) {
    OClip* anim = digits->AddAnimation();
    for (int f = 0; f < digit_frames(d); ++f) anim->AddFrame(solid(kDigitWidth, kDigitHeight, 0x100 * d + f + 1));
    anim->SetFrameAction(ClipFrameAction::Stop, 0, 0, digit_frames(d) - 1, -1);
  }
  digits->SetFrame(0, 0);
  return digits;
}

class ClipTextTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 320, kScreenHeight = 240;

  void SetUp() override {
    hl::reset();
    AnimationOn = 1;
    test_window::open_with_screen(window, screen, kScreenWidth, kScreenHeight);
    hl::set_cursor(-500, -500);
    plat::crt_srand(1);
  }

  void TearDown() override {
    AnimationOn = 1;
    CurrentScreen = nullptr;
  }

  size_t count_stars() const {
    size_t n = 0;
    for (const OClip* c : screen->m_Clips)
      if (dynamic_cast<const AStar*>(c)) ++n;
    return n;
  }

  // The next number the runtime's generator gives equals the reference's.
  static void expect_in_step(Rng& reference) { EXPECT_EQ(plat::crt_rand(), reference.next()) << "random draws out of step"; }

  test_window::TestWindow window;
  std::unique_ptr<OClip> font{make_font()};
  std::unique_ptr<OClip> sparkle{make_sparkle()};
  std::unique_ptr<OEngine> screen;
};

}  // namespace cliptext_test
