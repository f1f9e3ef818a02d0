// What the decoding of hostile pictures costs: pictures within every size
// limit whose work is out of proportion to their file (a progressive JPEG
// of many scans, a container of large frames that no placement uses), and
// a help text naming one container under many spellings of its path. A
// real picture is the yardstick (bench_hostile.cpp). The picture budget's
// count for the whole run is cleared before each reading, so that every
// row costs what it costs to a program that meets it first.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/hostile/bench_reading.h"
#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "engine/image/text_style.h"
#include "platform/headless/headless.h"
#include "tools/hostile/hostile_pictures.h"
#include "widgets/scroll_text.h"

namespace {

namespace fs = std::filesystem;
using hostile::Bytes;

// A folder of this process's own, the working directory while a help row
// reads its text, removed at exit.
class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("vorlix-bench-work-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  void put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The help's text sprite made and parsed in `folder`: every picture it
// names is read.
bool parse_help(const Folder& folder, const std::string& markup) {
  const fs::path old = fs::current_path();
  fs::current_path(folder.path());
  plat::headless::use_synthetic_font(true);
  TextStyle style;
  style.m_PointSize = 16;
  text_style::set_face_name(style, "Arial");
  auto text = std::make_unique<AScrollText>(&style, 0, 0, 600, 400, "", TextAlign::Left, false, 0x808080);
  text->ParseMarkup(markup, TextAlign::Left, false);
  const bool read = !text->m_Pictures.empty();
  text.reset();
  fs::current_path(old);
  return read;
}

using bench_hostile::run;

void register_rows() {
  static const Bytes scans_50 = hostile::busy_jpeg_with_scans(1024, 50);
  static const Bytes scans_20 = hostile::busy_jpeg_with_scans(1024, 20);
  static const Bytes scans_10 = hostile::busy_jpeg_with_scans(1024, 10);
  static const Bytes scans_1 = hostile::busy_jpeg_with_scans(1024, 1);
  static const Bytes scans_missing = hostile::jpeg_with_scans(1024, 1024, 10);
  static const Bytes unplaced = hostile::container_with_unplaced_jpegs(2, 1024, 1024);
  static const Folder folder;
  folder.put("c", unplaced);
  static const std::string spellings_20 = hostile::help_naming_spellings("c", 20, true);
  static const std::string spellings_200 = hostile::help_naming_spellings("c", 200, true);
  static const std::string spellings_9000 = hostile::help_naming_spellings("c", 9000, true);
  static const std::string same_9000 = hostile::help_naming("c", 9000, true);

  const auto row = [](const char* name, const std::function<bool()>& read) {
    benchmark::RegisterBenchmark(name, [read](benchmark::State& state) {
      run(state, read);
    })->Unit(benchmark::kMillisecond);
  };
  const auto jpeg = [](const Bytes& file) {
    OBitmap bitmap;
    return bitmap.LoadJpegMemory(file.data(), file.size());
  };
  row("work/progressive_1024x1024_10_scans_missing", [jpeg] { return jpeg(scans_missing); });
  row("work/progressive_1024x1024_10_scans", [jpeg] { return jpeg(scans_10); });
  row("work/progressive_1024x1024_20_scans", [jpeg] { return jpeg(scans_20); });
  row("work/progressive_1024x1024_50_scans", [jpeg] { return jpeg(scans_50); });
  row("work/container_two_unplaced_1024x1024_jpegs", [] {
    OClip clip;
    return clp::load_container(clip, unplaced);
  });
  row("work/help_one_container_20_spellings", [] { return parse_help(folder, spellings_20); });
  row("work/help_one_container_200_spellings", [] { return parse_help(folder, spellings_200); });
  row("work/help_one_container_9000_spellings", [] { return parse_help(folder, spellings_9000); });
  row("work/help_one_container_9000_times_one_spelling", [] { return parse_help(folder, same_9000); });
}

const int registered = (register_rows(), 0);

}  // namespace
