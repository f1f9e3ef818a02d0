// Any bytes as mark-up: the layout ends, stores no line without a word, and
// drawing from any start, in line or pixel mode, stays on the canvas and on
// the line list. On the synthetic font, so that runs do not depend on the
// installed fonts.
//
// The first five bytes choose the setting, the rest is the mark-up:
//   0     the starting alignment, all seven
//   1, 2  the canvas width, 0 to 1024 (little-endian, modulo 1025)
//   3     bit 0: new words are shadowed; bit 1: the mark-up is given in two
//         calls, the second appending
//   4     where the mark-up is split for the second call (in 256ths)
// Pictures of 1 pixel, and of the canvas width less 5, less 3, itself and
// twice it are known as p1, pw5, pw3, pw and p2w; the working directory
// holds a small container a.clp and a JPEG b.jpg.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "engine/image/text_style.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/fuzz_util.h"
#include "widgets/scroll_text.h"

namespace {

using fuzz::check;

constexpr size_t kHeader = 5;
constexpr int kCanvasHeight = 120;

// A scratch working directory of this process with the two picture files,
// copied from the other fuzzers' seeds.
void make_working_directory() {
  namespace fs = std::filesystem;
  const fs::path seeds = VORLIX_FUZZ_SEEDS;
  const fs::path folder = fs::temp_directory_path() / ("vorlix-fuzz-markup-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::copy_file(seeds / "fuzz_clip_container" / "raw_frames", folder / "a.clp", fs::copy_options::overwrite_existing);
  fs::copy_file(seeds / "fuzz_jpeg_memory" / "baseline", folder / "b.jpg", fs::copy_options::overwrite_existing);
  fs::current_path(folder);
}

std::unique_ptr<OBitmap> picture(int width, int height) {
  auto b = std::make_unique<OBitmap>();
  b->Create(width < 1 ? 1 : width, height, 0x00FF00);
  return b;
}

void exercise(AScrollText& text) {
  for (const auto& line : text.m_Lines) check(!line->m_Words.empty());
  const int count = static_cast<int>(text.m_Lines.size());
  const int total = text.TotalHeight();
  check(total >= 0);
  for (const int start : {INT_MIN, -1, 0, 1, count / 2, count - 1, count, count + 5, INT_MAX}) {
    const int fit = text.LinesThatFit(start);
    check(fit >= 0 && fit <= (count > 0 ? count - 1 : 0));
  }
  for (const int start : {-50, 0, count - 1, count + 3}) text.RenderLines(start, false);
  for (const int start : {INT_MIN, 13, total / 2, total + 100}) text.RenderLines(start, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  plat::headless::reset();
  plat::headless::use_synthetic_font(true);
  make_working_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  // Every input is a run of its own: the work of the inputs before it
  // would otherwise spend the run's allowance and refuse their pictures.
  picture_budget::clear_run_work();
  const auto align = static_cast<TextAlign>(data[0] % 7);
  const int width = (data[1] | data[2] << 8) % 1025;
  const bool shadow = data[3] & 1;
  const bool twice = data[3] & 2;
  const std::string markup(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  const size_t split = twice ? markup.size() * data[4] / 256 : markup.size();

  TextStyle style;
  style.m_TextColour = 0x000080;
  style.m_BackColour = 0xFFFFFF;
  style.m_PointSize = 16;
  AScrollText text(&style, 0, 0, width, kCanvasHeight, "", TextAlign::Left, shadow, 0x808080);
  const std::unique_ptr<OBitmap> pictures[] = {picture(1, 1), picture(width - 5, 20), picture(width - 3, 40),
                                               picture(width, 10), picture(2 * width, 30)};
  const char* names[] = {"p1", "pw5", "pw3", "pw", "p2w"};
  for (size_t i = 0; i < 5; ++i) text.AddPicture(pictures[i].get(), names[i]);

  text.ParseMarkup(markup.substr(0, split), align, false);
  if (twice) text.ParseMarkup(markup.substr(split), align, true);
  exercise(text);
  return 0;
}
