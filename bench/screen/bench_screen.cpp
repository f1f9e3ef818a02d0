// One tick of a screen like the main screen during play: an 800 x 600
// background, 121 cubes of 40 x 40 with transparency planes, 30 letters
// drifting at sub-pixel positions, and a tenth of the cubes moving each
// tick. The dirty tick (motion, dirty pass, present to the headless window)
// is set against a full redraw of the same frame in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/bench_scene.h"
#include "bench/support/bench_timing.h"
#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kCube = 40, kBoard = 11;
constexpr int kLetters = 30;
constexpr int kMovingCubes = kBoard * kBoard / 10;

using bench_scene::BenchWindow;
using bench_scene::next_random;
using bench_scene::picture;

OClip* sprite(OBitmap* frame) {
  auto* clip = new OClip;
  clip->AddFrame(frame);
  return clip;
}

struct Scene {
  Scene() {
    plat::headless::reset();
    window.SetTickInterval(30);
    window.Create("Vorlix", "OMainWindow", kWidth, kHeight, plat::kShowNormal);
    screen = std::make_unique<OEngine>(&window, 0, 0, kWidth, kHeight);
    screen->m_DrawMode = EngineDrawMode::Dirty;
    screen->m_BackgroundColour = 0xCCCCFF;
    OClip* background = sprite(picture(kWidth, kHeight, 1, false));
    background->m_Z = 1000;
    screen->AddClip(background);
    for (int i = 0; i < kBoard * kBoard; ++i) {
      OClip* cube = sprite(new OBitmap(cubes[i % 6].get()));
      cube->m_X = 187 + kCube * (i % kBoard);
      cube->m_Y = 67 + kCube * (i / kBoard);
      screen->AddClip(cube);
      this->cubes_on_board.push_back(cube);
    }
    uint32_t seed = 7;
    for (int i = 0; i < kLetters; ++i) {
      OClip* letter = sprite(new OBitmap(letter_frame.get()));
      letter->m_SubPixel = 1;
      letter->m_Z = -10;
      letter->m_X = 20 + next_random(seed) % 700;
      letter->m_Y = 20 + next_random(seed) % 500;
      letter->m_VX = (static_cast<int>(next_random(seed) % 61) - 30) / 100.0;
      letter->m_VY = (static_cast<int>(next_random(seed) % 61) - 30) / 100.0;
      screen->AddClip(letter);
    }
    screen->Activate(&CurrentScreen);
    screen->RedrawDirty();  // everything is new once
  }

  ~Scene() {
    screen.reset();
    CurrentScreen = nullptr;
  }

  // A tenth of the cubes take one 4-pixel step, to and fro, as sliding
  // cubes do; every 13th cube, so that they are spread over the board.
  void move_cubes() {
    for (int k = 0; k < kMovingCubes; ++k) {
      OClip* cube = cubes_on_board[(first + k * 13) % cubes_on_board.size()];
      cube->m_X += (tick % 2 == 0) ? 4 : -4;
    }
    ++tick;
    if (tick % 2 == 0) first = (first + 1) % static_cast<int>(cubes_on_board.size());
  }

  BenchWindow window;
  std::unique_ptr<OBitmap> cubes[6] = {
      std::unique_ptr<OBitmap>(picture(kCube, kCube, 11, true)), std::unique_ptr<OBitmap>(picture(kCube, kCube, 12, true)),
      std::unique_ptr<OBitmap>(picture(kCube, kCube, 13, true)), std::unique_ptr<OBitmap>(picture(kCube, kCube, 14, true)),
      std::unique_ptr<OBitmap>(picture(kCube, kCube, 15, true)), std::unique_ptr<OBitmap>(picture(kCube, kCube, 16, true))};
  std::unique_ptr<OBitmap> letter_frame{picture(22, 26, 21, true)};
  std::unique_ptr<OEngine> screen;
  std::vector<OClip*> cubes_on_board;
  int first = 0;
  int tick = 0;
};

using bench_timing::median;
using bench_timing::seconds_since;

// Each iteration: one dirty tick (timed as the benchmark's time), then a
// full redraw and present of the frame it produced.
void BM_MainScreenTick(benchmark::State& state) {
  Scene scene;
  std::vector<double> dirty, full;
  size_t rects = 0;
  for (auto _ : state) {
    scene.move_cubes();
    plat::headless::records().presents.clear();
    auto start = std::chrono::steady_clock::now();
    scene.screen->Tick(30);
    const double tick_time = seconds_since(start);
    rects += plat::headless::records().presents.size();
    start = std::chrono::steady_clock::now();
    scene.screen->RedrawAll();
    const double full_time = seconds_since(start);
    state.SetIterationTime(tick_time);
    dirty.push_back(tick_time);
    full.push_back(full_time);
  }
  const double d = median(dirty), f = median(full);
  state.counters["dirty_tick_us"] = d * 1e6;
  state.counters["full_redraw_us"] = f * 1e6;
  state.counters["dirty_to_full"] = f > 0 ? d / f : 0;
  state.counters["rects_per_tick"] = dirty.empty() ? 0 : static_cast<double>(rects) / static_cast<double>(dirty.size());
}
BENCHMARK(BM_MainScreenTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same scene drawn in full on every tick, for the yardstick.
void BM_MainScreenFullTick(benchmark::State& state) {
  Scene scene;
  scene.screen->m_DrawMode = EngineDrawMode::Full;
  for (auto _ : state) {
    scene.move_cubes();
    plat::headless::records().presents.clear();
    scene.screen->Tick(30);
  }
}
BENCHMARK(BM_MainScreenFullTick)->Unit(benchmark::kMicrosecond);

}  // namespace
