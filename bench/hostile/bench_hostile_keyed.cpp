// What a hostile settings file or save costs the program's reading of it at
// start (the keyed file read, its text parsed) and its writing at exit,
// beside a save of the program's own size: time each, and the peak memory
// one reading adds (measured once, in a child process, as "peak_MB").

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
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

int64_t peak_resident_bytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

// How far one run of fn raises the peak resident memory, measured in a
// child whose peak starts at what it holds then; -1 when it cannot be told.
int64_t peak_growth_of(const std::function<void()>& fn) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    // Free memory goes back to the system first, so that what fn takes is
    // counted; a child's peak starts as its parent's, and "5" starts it
    // again here.
    ::malloc_trim(0);
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    const int64_t before = peak_resident_bytes();
    fn();
    const int64_t growth = peak_resident_bytes() - before;
    ::_exit(::write(ends[1], &growth, sizeof growth) == sizeof growth ? 0 : 1);
  }
  ::close(ends[1]);
  int64_t growth = -1;
  if (child < 0 || ::read(ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return growth;
}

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
      const int64_t peak = peak_growth_of([&path] { read_parse_write(path, files.written); });
      bool accepted = false;
      for (auto _ : state) {
        accepted = read_parse_write(path, files.written);
        benchmark::DoNotOptimize(accepted);
      }
      state.counters["accepted"] = accepted ? 1 : 0;
      state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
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
