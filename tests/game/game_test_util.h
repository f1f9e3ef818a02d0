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

namespace game_test {

namespace hl = plat::headless;

inline OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

class TestWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

class GameSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    CurrentScreen = nullptr;
    BoardSettled = 0;
    CubesFadingIn = 0;
    window.SetTickInterval(30);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal));
    screen = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
    plat::crt_srand(1);
  }

  TestWindow window;
  std::unique_ptr<OEngine> screen;
};

}  // namespace game_test
