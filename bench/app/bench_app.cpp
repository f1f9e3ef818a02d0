// The program on the headless backend and the generated data set, in a
// folder of its own:
// - start: from WinMain until the loop's first turn, the intro built,
//   drawn and presented (every file of the start read, every screen made);
// - hand-over: from the intro's close until the main screen has drawn and
//   presented its first frame (the first game object made and loaded);
// - the main screen's tick while a game waits for input and the pointer
//   rests on an edge button (which pulses), drawn by dirty rectangles and,
//   for comparison, in full; and a tick while the screen covers itself.
// Each timed part by hand, wall clock; the times are medians. The pixels a
// dirty tick presents, on average, show what the dirty pass repaints (the
// sub-pixel clips, frame buttons and letters, go again on every pass).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "bench/support/bench_timing.h"
#include "bench/support/data_folder.h"
#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/image/picture_budget.h"
#include "game/board/board_types.h"
#include "game/board/edge_button.h"
#include "game/controller/vorlix_game.h"
#include "game/flags/game_flags.h"
#include "platform/headless/headless.h"
#include "tests/game/host/game_host_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;
using Clock = std::chrono::steady_clock;

// The working folder, on the data set, for the process's life.
const bench_data::DataFolder& folder() {
  static const bench_data::DataFolder data;
  static const bool entered = (fs::current_path(data.path()), true);
  (void)entered;
  return data;
}

// As a new process would be: its clock, its game's globals and the run's
// allowance of picture decoding (which a virtual clock that starts again
// at every run never gives back).
void reset_program() {
  hl::reset();
  picture_budget::clear_run_work();
  hl::set_time_limit(3'600'000);
  host_test::reset_game_globals();
  QuitRequested = 0;
  PendingScreen = ScreenRequest::None;
  CurrentScreen = nullptr;
}

// The program's window as the entry makes it, the intro current.
std::unique_ptr<OMainWindow> create_window() {
  auto window = std::make_unique<OMainWindow>();
  window->SetBackgroundColour(0xCCCCFF);
  window->SetNoCaption(true);
  window->SetFixedSize(true);
  window->SetTickInterval(30);
  if (!window->Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal)) std::abort();
  window->Show();
  return window;
}

void close_window(std::unique_ptr<OMainWindow>& window) {
  hl::script().alt_f4();
  window->Run();
  window.reset();
}

void report(benchmark::State& state, const char* name, const std::vector<double>& seconds) {
  state.counters[name] = bench_timing::median(seconds) * 1000;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  folder();
  std::vector<double> seconds;
  for (auto _ : state) {
    reset_program();
    Clock::time_point start;
    double first_frame = 0;
    bool presented = false;
    hl::script()
        .call([&] {
          first_frame = bench_timing::seconds_since(start);
          presented = !hl::records().presents.empty();
        })
        .alt_f4();
    start = Clock::now();
    if (WinMain(plat::kShowNormal) != 0) state.SkipWithError("the program did not start");
    if (!presented) state.SkipWithError("no frame before the loop's first turn");
    seconds.push_back(first_frame);
    state.SetIterationTime(first_frame);
  }
  report(state, "median_ms", seconds);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_IntroCloseToMainScreenFrame(benchmark::State& state) {
  folder();
  std::vector<double> seconds;
  for (auto _ : state) {
    reset_program();
    std::unique_ptr<OMainWindow> window = create_window();
    const size_t presents = hl::records().presents.size();
    const Clock::time_point start = Clock::now();
    IntroWnd->Close(0);
    const double took = bench_timing::seconds_since(start);
    if (hl::records().presents.size() == presents) state.SkipWithError("no frame was presented");
    seconds.push_back(took);
    state.SetIterationTime(took);
    close_window(window);
  }
  report(state, "median_ms", seconds);
}
BENCHMARK(BM_IntroCloseToMainScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The main screen playing, settled, the pointer at the middle of the first
// bottom edge button.
std::unique_ptr<OMainWindow> main_screen_on_edge_button() {
  reset_program();
  std::unique_ptr<OMainWindow> window = create_window();
  IntroWnd->Close(0);
  for (int i = 0; i < 200; ++i) window->OnTick(30);
  auto* game = static_cast<SpaceVorlix::AVorlixGame*>(MainScreen->m_Game);
  const SpaceVorlix::AMyButton* button = nullptr;
  for (int p = 1; p <= 11 && button == nullptr; ++p) button = game->EdgeButton(BoardSide::Down, p);
  if (button == nullptr) std::abort();
  const int x = static_cast<int>(button->m_X) + button->m_Width / 2;
  const int y = static_cast<int>(button->m_Y) + button->m_Height / 2;
  hl::set_cursor(x, y);
  window->OnMouseMove(x, y);
  for (int i = 0; i < 100; ++i) window->OnTick(30);
  return window;
}

// Times one window tick (the main screen's tick and what the window does
// around it).
double timed_tick(OMainWindow& window) {
  const Clock::time_point start = Clock::now();
  window.OnTick(30);
  return bench_timing::seconds_since(start);
}

void BM_MainScreenTick(benchmark::State& state) {
  folder();
  std::unique_ptr<OMainWindow> window = main_screen_on_edge_button();
  std::vector<double> dirty, full;
  double dirty_pixels = 0;
  for (auto _ : state) {
    MainScreen->m_DrawMode = EngineDrawMode::Dirty;
    const size_t first = hl::records().presents.size();
    const double took = timed_tick(*window);
    for (size_t i = first; i < hl::records().presents.size(); ++i) {
      const plat::Rect& r = hl::records().presents[i].dst;
      dirty_pixels += static_cast<double>(r.right - r.left) * (r.bottom - r.top);
    }
    dirty.push_back(took);
    state.SetIterationTime(took);
    MainScreen->m_DrawMode = EngineDrawMode::Full;
    full.push_back(timed_tick(*window));
  }
  MainScreen->m_DrawMode = EngineDrawMode::Dirty;
  report(state, "dirty_median_ms", dirty);
  report(state, "full_median_ms", full);
  state.counters["dirty_presented_px"] = dirty_pixels / static_cast<double>(dirty.size());
  state.counters["dirty_to_full"] = bench_timing::median(dirty) / bench_timing::median(full);
  close_window(window);
}
BENCHMARK(BM_MainScreenTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Ten tiles a tick and the dirty redraw of where they land; the cover starts
// again once the grid is full.
void BM_MainScreenCoveringTick(benchmark::State& state) {
  folder();
  std::unique_ptr<OMainWindow> window = main_screen_on_edge_button();
  std::vector<double> covering;
  for (auto _ : state) {
    if (MainScreen->m_State != MainScreenState::Covering) {
      // Uncovered again, untimed, so that each cover starts on a clear
      // screen.
      MainScreen->m_State = MainScreenState::Uncovering;
      while (MainScreen->m_State != MainScreenState::Playing) window->OnTick(30);
      MainScreen->BeginCover();
    }
    const double took = timed_tick(*window);
    covering.push_back(took);
    state.SetIterationTime(took);
  }
  report(state, "median_ms", covering);
  close_window(window);
}
BENCHMARK(BM_MainScreenCoveringTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
