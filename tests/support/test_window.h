#pragma once

// A window for tests on the headless backend, and the screen most sprite
// tests put their clips on.

#include <gtest/gtest.h>

#include <memory>

#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/window.h"

namespace test_window {

// The window's own creation handler refuses; the program's window accepts.
class TestWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

// Creates the window with 30 ms ticks at width x height and puts a screen
// of that size on it; no screen is current.
inline void open_with_screen(TestWindow& window, std::unique_ptr<OEngine>& screen, int width, int height) {
  CurrentScreen = nullptr;
  window.SetTickInterval(30);
  ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", width, height, plat::kShowNormal));
  screen = std::make_unique<OEngine>(&window, 0, 0, width, height);
}

}  // namespace test_window
