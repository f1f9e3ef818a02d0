// What a hostile settings file or save costs the program's reading of it at
// start (the keyed file read, its text parsed) and its writing at exit,
// beside a save of the program's own size: time each, and the peak memory
// one reading adds (measured once, in a child process, as "peak_MB").

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tests/support/child_process.h"
#include "tools/hostile/hostile_keyed.h"

namespace {

std::string temp_path(const std::string& name) {
  return (::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + name + std::to_string(::getpid());
}

// The files of the rows, made once and removed at exit.
struct Files {
  std::string own = temp_path("vorlix-bench-own-save-");
  std::string sparse = temp_path("vorlix-bench-64mb-");
  std::string repeated = temp_path("vorlix-bench-cap-repeated-");
  std::string distinct = temp_path("vorlix-bench-cap-distinct-");
  std::string near_cap = temp_path("vorlix-bench-near-cap-");
  std::string fifo = temp_path("vorlix-bench-fifo-");
  std::string written = temp_path("vorlix-bench-written-");

  Files() {
    const uint64_t cap = config::kMaxKeyedFileBytes;
    WriteKeyedFile(own, hostile::save_text("Ann", 100 << 10), vorlix_keys::kSettings);
    if (const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) {
      if (::ftruncate(fd, off_t{64} << 20) != 0) std::perror("ftruncate");
      ::close(fd);
    }
    WriteKeyedFile(repeated, hostile::repeated_key_text(cap - 16), vorlix_keys::kSettings);
    WriteKeyedFile(distinct, hostile::distinct_keys_text(cap - 16), vorlix_keys::kSettings);
    WriteKeyedFile(near_cap, hostile::save_text("Ann", cap - 512), vorlix_keys::kSettings);
    ::mkfifo(fifo.c_str(), 0666);
  }
  ~Files() {
    for (const std::string* path : {&own, &sparse, &repeated, &distinct, &near_cap, &fifo, &written})
      std::remove(path->c_str());
  }
};

// Read and parsed as at start, written back as at exit.
bool read_parse_write(const std::string& path, const std::string& written) {
  std::string text;
  const bool read = ReadKeyedFile(path, text, vorlix_keys::kSettings);
  OConfig document;
  const bool error = document.Parse(read ? text : std::string());
  WriteKeyedFile(written, document.ToText(), vorlix_keys::kSettings);
  return read && !error;
}

void register_keyed_rows() {
  static const Files files;
  const auto row = [](const char* name, const std::string& path) {
    benchmark::RegisterBenchmark(name, [&path](benchmark::State& state) {
      const test_child::Outcome once = test_child::run([&path] { return read_parse_write(path, files.written) ? 1 : 0; });
      bool accepted = false;
      for (auto _ : state) {
        accepted = read_parse_write(path, files.written);
        benchmark::DoNotOptimize(accepted);
      }
      state.counters["accepted"] = accepted ? 1 : 0;
      state.counters["peak_MB"] = static_cast<double>(once.peak_growth) / (1 << 20);
    })->Unit(benchmark::kMillisecond);
  };
  row("yardstick/own_save_100KB", files.own);
  row("keyed/settings_64MB", files.sparse);
  row("keyed/settings_at_cap_one_key_repeated", files.repeated);
  row("keyed/settings_at_cap_keys_that_differ", files.distinct);
  row("keyed/save_near_cap", files.near_cap);
  row("keyed/settings_fifo", files.fifo);
}

const int registered = (register_keyed_rows(), 0);

}  // namespace
