// The help viewer's text with the real font: the generated help.dat parsed
// as the help screen does at start-up (a new text sprite of 697 x 420, the
// 14-point help style, justified, shadowed, its pictures loaded), and one
// scroll tick of the viewer (ScrollTo 15 pixels on, then the owner's dirty
// redraw). The data-set builder writes the help text and its clips into a
// scratch folder first. Times are medians, reported as counters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_scene.h"
#include "bench/support/bench_timing.h"
#include "engine/clip/clip.h"
#include "engine/config/keyed_file.h"
#include "engine/screen/engine.h"
#include "generated/vorlix_keys.h"
#include "plat/window.h"
#include "platform/headless/headless.h"
#include "tools/datagen/data_set.h"
#include "widgets/file_view.h"
#include "widgets/scroll_text.h"

namespace {

using bench_timing::median;
using bench_timing::seconds_since;

constexpr int kCanvasWidth = 697, kCanvasHeight = 420;

// The help text and its clips in a scratch working directory.
class HelpFolder {
 public:
  HelpFolder() {
    plat::headless::reset();
    folder_ = std::filesystem::temp_directory_path() / ("vorlix-bench-widgets-" + std::to_string(::getpid()));
    datagen::Output out(folder_.string());
    datagen::write_controls(out);
    datagen::write_help(out);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ReadKeyedFile("help.dat", text, vorlix_keys::kHelp);
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
  }
  ~HelpFolder() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  HelpFolder(const HelpFolder&) = delete;
  HelpFolder& operator=(const HelpFolder&) = delete;

  std::string text;

 private:
  std::filesystem::path folder_, old_;
};

void BM_ParseHelp(benchmark::State& state) {
  HelpFolder help;
  const TextStyle style = AFileView::HelpStyle();
  std::vector<double> times;
  size_t lines = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    AScrollText text(&style, 0, 0, kCanvasWidth, kCanvasHeight, "", TextAlign::Justify, true, 0x326FBA);
    text.ParseMarkup(help.text, TextAlign::Justify, false);
    const double elapsed = seconds_since(start);
    state.SetIterationTime(elapsed);
    times.push_back(elapsed);
    lines = text.m_Lines.size();
  }
  state.counters["parse_ms"] = median(times) * 1e3;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["bytes"] = static_cast<double>(help.text.size());
}
BENCHMARK(BM_ParseHelp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The help screen's viewer on a dirty dialog screen: each iteration scrolls
// 15 pixels on (back to the top at the end) and redraws what changed.
void BM_ScrollTick(benchmark::State& state) {
  HelpFolder help;
  bench_scene::BenchWindow window;
  window.SetTickInterval(30);
  window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal);
  OEngine owner(&window, 10, 0, 780, 600);
  owner.m_DrawMode = EngineDrawMode::Dirty;
  owner.Activate(&CurrentScreen);
  std::vector<std::unique_ptr<OClip>> clips;
  for (const char* name : {"clp/bt2.clp", "clp/bt3.clp", "clp/bt4.clp", "clp/bt5.clp", "clp/hlp5.clp"}) {
    clips.push_back(std::make_unique<OClip>());
    clips.back()->Load(name);
  }
  const TextStyle style = AFileView::HelpStyle();
  AFileView view(&owner, -2, 70, -5, clips[4]->m_Width + 20, clips[0].get(), clips[1].get(), clips[2].get(),
                 clips[3].get(), clips[4].get(), "help.dat", vorlix_keys::kHelp, &style, TextAlign::Justify, true,
                 0x326FBA, 15, 15, 5, 30, true);
  view.m_ScrollStep = 15;
  owner.Tick(30);
  const int last = view.m_Text->TotalHeight() - view.m_Text->m_Height;
  std::vector<double> times;
  for (auto _ : state) {
    const int next = view.m_ScrollPos + view.m_ScrollStep > last ? 0 : view.m_ScrollPos + view.m_ScrollStep;
    plat::headless::records().presents.clear();
    const auto start = std::chrono::steady_clock::now();
    view.ScrollTo(next);
    owner.Tick(30);
    const double elapsed = seconds_since(start);
    state.SetIterationTime(elapsed);
    times.push_back(elapsed);
  }
  state.counters["tick_ms"] = median(times) * 1e3;
  state.counters["canvas_w"] = view.m_Text->m_Width;
  state.counters["canvas_h"] = view.m_Text->m_Height;
  CurrentScreen = nullptr;
}
BENCHMARK(BM_ScrollTick)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
