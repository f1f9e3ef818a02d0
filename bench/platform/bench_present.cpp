// Presenting the game's whole 800 x 600 back buffer through the SDL backend.
// Needs a display: run under xvfb-run.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "plat/dib.h"
#include "plat/window.h"
#include "sdl_window.h"

namespace {

intptr_t quiet_proc(plat::Window&, const plat::Message&) { return 0; }

struct Fixture {
  std::unique_ptr<plat::Window> owner;
  plat::sdl::SdlWindow* window = nullptr;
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
    made.window = static_cast<plat::sdl::SdlWindow*>(made.owner.get());
    made.window->show(plat::kShowNormal);
    made.window->set_auto_flush(false);
    made.frame = plat::allocate_dib_24(800, 600);
    for (size_t i = 0; i < made.frame->size; ++i) made.frame->bits[i] = static_cast<uint8_t>(i * 31);
    return made;
  }();
  return f;
}

// One frame as the player sees it: convert into the front buffer, then put it
// on the screen.
void BM_PresentWholeFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.window == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    f.window->present(*f.frame, 0, 1, 800, 600, 0, 0);
    f.window->flush();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

// The conversion into the front buffer alone.
void BM_PresentConvertOnly(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.window == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    f.window->present(*f.frame, 0, 1, 800, 600, 0, 0);
    benchmark::DoNotOptimize(f.window->front_buffer().data());
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  f.window->flush();
}
BENCHMARK(BM_PresentConvertOnly)->Unit(benchmark::kMicrosecond);

// Putting an unchanged front buffer on the screen.
void BM_FlushOnly(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.window == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) f.window->flush();
}
BENCHMARK(BM_FlushOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
