#pragma once

// A headless window with 30 ms ticks and a screen on it for the game's
// sprites, and frames of one colour.

#include <gtest/gtest.h>

#include <memory>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "game/flags/game_flags.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "platform/headless/headless.h"
#include "tests/support/test_window.h"

namespace game_test {

namespace hl = plat::headless;

inline OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

class GameSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    BoardSettled = 0;
    CubesFadingIn = 0;
    test_window::open_with_screen(window, screen, 800, 600);
    plat::crt_srand(1);
  }

  test_window::TestWindow window;
  std::unique_ptr<OEngine> screen;
};

}  // namespace game_test
