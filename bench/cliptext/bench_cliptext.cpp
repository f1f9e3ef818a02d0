// A dialog-sized screen with a 40-letter title and 300 live sparkles: one
// tick of the screen (motion, frame actions, dirty pass, present to the
// headless window) and of the text, while the text flies in and while it
// is at rest. Both are measured in the same run, a tick of each per
// iteration, so that they see the same machine state.
//
// The flying text is built again whenever it has come to rest, and the
// sparkles are topped up to 300 as they die; both happen outside the timed
// part.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_scene.h"
#include "bench/support/bench_timing.h"
#include "engine/clip/clip.h"
#include "engine/clip/star.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kWidth = 780, kHeight = 600;
constexpr int kSparkles = 300;
const std::string kTitle = "CLIP DRAWN TEXT FLIES IN WITH SPARKLES!?";  // 40 characters

using bench_scene::BenchWindow;

// 39 glyphs of 30 x 36, each with two frames.
OClip* make_font() {
  auto* font = new OClip;
  for (int g = 0; g < 39; ++g) {
    OClip* anim = font->AddAnimation();
    anim->AddFrame(bench_scene::picture(30, 36, 100 + 2 * g, true));
    anim->AddFrame(bench_scene::picture(30, 36, 101 + 2 * g, true));
  }
  font->SetFrame(0, 0);
  return font;
}

// Four colours of six 16 x 16 frames.
OClip* make_sparkle() {
  auto* sparkle = new OClip;
  for (int a = 0; a < 4; ++a) {
    OClip* anim = sparkle->AddAnimation();
    for (int f = 0; f < 6; ++f) anim->AddFrame(bench_scene::picture(16, 16, 500 + 10 * a + f, true));
  }
  sparkle->SetFrame(0, 0);
  return sparkle;
}

struct Scene {
  Scene(OWindow* window, OClip* font_clip, OClip* sparkle_clip, bool fly_in)
      : font(font_clip), sparkle(sparkle_clip), flying(fly_in) {
    screen = std::make_unique<OEngine>(window, 0, 0, kWidth, kHeight);
    screen->m_DrawMode = EngineDrawMode::Dirty;
    screen->m_BackgroundColour = 0xCCCCFF;
    auto* background = new OClip;
    background->AddFrame(bench_scene::picture(kWidth, kHeight, 1, true));
    background->m_Z = 1000;
    screen->AddClip(background);
    text = std::make_unique<AClipString>(font, screen.get(), 30, 40, kTitle, -10, flying, sparkle);
    text->m_HoverWobble = false;
    screen->Activate(nullptr);
    screen->RedrawAll();
    screen->RedrawDirty();  // everything is new once
  }

  size_t live_sparkles() const {
    return static_cast<size_t>(std::count_if(screen->m_Clips.begin(), screen->m_Clips.end(),
                                             [](const OClip* c) { return dynamic_cast<const AStar*>(c) != nullptr; }));
  }

  // Thrown as a pressed text throws them, over the title's band.
  void top_up_sparkles() {
    for (size_t n = live_sparkles(); n < kSparkles; ++n) {
      auto* star = new AStar;
      star->m_FadeStep = -15;
      star->m_RandomFrame = 1;
      star->CopyFrom(sparkle);
      star->m_X = 20 + plat::crt_rand() % 760;
      star->m_Y = 30 + plat::crt_rand() % 60;
      star->m_Z = -100000;
      star->SetFrame(0, plat::crt_rand() % 4);
      star->m_VX = (plat::crt_rand() % 3 - 1) * 0.5;
      star->m_VY = (plat::crt_rand() % 3 - 1) * 0.5;
      screen->AddClip(star);
    }
  }

  void prepare() {
    if (flying && !text->m_Flying) text->MoveTo(30, 40, -10, true);
    top_up_sparkles();
  }

  // The timed part: what the owner does once per window tick.
  void tick() {
    screen->Tick(30);
    text->Tick(30);
  }

  OClip* font;
  OClip* sparkle;
  bool flying;
  std::unique_ptr<OEngine> screen;
  std::unique_ptr<AClipString> text;
};

using bench_timing::median;
using bench_timing::seconds_since;

void BM_ClipTextWithSparkles(benchmark::State& state) {
  plat::headless::reset();
  plat::crt_srand(1);
  BenchWindow window;
  window.SetTickInterval(30);
  window.Create("Vorlix", "OMainWindow", kWidth, kHeight, plat::kShowNormal);
  std::unique_ptr<OClip> font(make_font()), sparkle(make_sparkle());
  {
    Scene flying(&window, font.get(), sparkle.get(), true);
    Scene resting(&window, font.get(), sparkle.get(), false);
    std::vector<double> flying_times, resting_times;
    size_t flying_rects = 0, resting_rects = 0;
    for (auto _ : state) {
      flying.prepare();
      plat::headless::records().presents.clear();
      auto start = std::chrono::steady_clock::now();
      flying.tick();
      const double f = seconds_since(start);
      flying_rects += plat::headless::records().presents.size();

      resting.prepare();
      plat::headless::records().presents.clear();
      start = std::chrono::steady_clock::now();
      resting.tick();
      const double r = seconds_since(start);
      resting_rects += plat::headless::records().presents.size();

      flying_times.push_back(f);
      resting_times.push_back(r);
      state.SetIterationTime(f + r);
    }
    const double n = flying_times.empty() ? 1 : static_cast<double>(flying_times.size());
    state.counters["flying_tick_us"] = median(flying_times) * 1e6;
    state.counters["resting_tick_us"] = median(resting_times) * 1e6;
    state.counters["flying_rects"] = static_cast<double>(flying_rects) / n;
    state.counters["resting_rects"] = static_cast<double>(resting_rects) / n;
  }
  CurrentScreen = nullptr;
}
BENCHMARK(BM_ClipTextWithSparkles)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
