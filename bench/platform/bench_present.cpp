// Presenting the game's whole 800 x 600 back buffer through the SDL backend.
// Needs a display: run under xvfb-run.

#include <benchmark/benchmark.h>

#include <memory>

#include "plat/dib.h"
#include "plat/window.h"
#include "platform/sdl/sdl_probe.h"

namespace {

namespace probe = plat::sdl::probe;

intptr_t quiet_proc(plat::Window&, const plat::Message&) { return 0; }

struct Fixture {
  std::unique_ptr<plat::Window> owner;
  plat::Window* window = nullptr;
  std::unique_ptr<plat::DibMemory> frame;
};

Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    plat::WindowDesc desc;
    desc.title = "Vorlix";
    desc.class_name = "OMainWindow";
    desc.width = 800;
    desc.height = 600;
    made.owner = plat::create_window(desc, quiet_proc, nullptr);
    if (!made.owner) return made;
    made.window = made.owner.get();
    made.window->show(plat::kShowNormal);
    probe::set_auto_flush(*made.window, false);
    made.frame = plat::allocate_dib_24(800, 600);
    for (size_t i = 0; i < made.frame->size; ++i) made.frame->bits[i] = static_cast<uint8_t>(i * 31);
    return made;
  }();
  return f;
}

// The shared window, or nullptr with the benchmark marked skipped.
Fixture* ready_fixture(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.window != nullptr) return &f;
  state.SkipWithError("no display");
  return nullptr;
}

// One frame as the player sees it: convert into the front buffer, then put it
// on the screen.
void BM_PresentWholeFrame(benchmark::State& state) {
  Fixture* f = ready_fixture(state);
  if (f == nullptr) return;
  for (auto _ : state) {
    f->window->present(*f->frame, 0, 1, 800, 600, 0, 0);
    probe::flush(*f->window);
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

// The conversion into the front buffer alone.
void BM_PresentConvertOnly(benchmark::State& state) {
  Fixture* f = ready_fixture(state);
  if (f == nullptr) return;
  for (auto _ : state) {
    f->window->present(*f->frame, 0, 1, 800, 600, 0, 0);
    benchmark::DoNotOptimize(probe::front_buffer(*f->window).data());
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  probe::flush(*f->window);
}
BENCHMARK(BM_PresentConvertOnly)->Unit(benchmark::kMicrosecond);

// A tick of the game at rest: a few sprites' rectangles (a 40 x 40 cube
// each) change, and the loop flushes them together.
void BM_PresentDirtyTick(benchmark::State& state) {
  Fixture* f = ready_fixture(state);
  if (f == nullptr) return;
  const int places[][2] = {{100, 100}, {140, 100}, {400, 300}, {600, 500}, {20, 560}};
  for (auto _ : state) {
    for (const auto& at : places) f->window->present(*f->frame, at[0], 1 + at[1], 40, 40, at[0], at[1]);
    probe::flush(*f->window);
  }
  state.SetItemsProcessed(state.iterations() * 5 * 40 * 40);
}
BENCHMARK(BM_PresentDirtyTick)->Unit(benchmark::kMicrosecond);

// Putting an unchanged front buffer on the screen.
void BM_FlushOnly(benchmark::State& state) {
  Fixture* f = ready_fixture(state);
  if (f == nullptr) return;
  for (auto _ : state) probe::flush(*f->window);
}
BENCHMARK(BM_FlushOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
