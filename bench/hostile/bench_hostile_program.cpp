// What a hostile file costs the real program: vorlix-headless started as a
// child process in a fresh folder on the generated data set with one file
// replaced (or every container and the help at once), given a script that
// closes the intro, opens the help (so that its pictures are read) and asks
// for the state. Each row gives the child's wall time from fork to its end
// (the benchmark's time), its peak resident memory ("peak_MB", the highest
// of the row's runs) and the processor time it took ("child_cpu_ms", which
// other work on the machine sways less), beside the unchanged data set's
// own figures (the yardstick). The label says how the run ended: the exit
// code and the screen the state line names, or "refused" when the program
// stopped before it had a screen. Nothing is asserted: the figures are for
// a person to weigh against the yardstick.
//
// The peak is the child's own (wait4): a forked child's figure starts from
// what this process holds at the fork, so no row keeps its files in memory
// while the program runs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "bench/support/data_folder.h"
#include "engine/clip/clip.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tools/hostile/hostile_keyed.h"
#include "tools/hostile/hostile_pictures.h"
#include "tools/hostile/hostile_sizes.h"

namespace {

namespace fs = std::filesystem;
using hostile::Bytes;

constexpr const char* kSave = "save/Vorlix_0_0.sav";
// A child still running after this long is stopped (SIGALRM survives the
// exec): a program that hangs on a file shows as such rather than hanging
// the benchmark.
constexpr unsigned kChildSeconds = 60;
constexpr size_t kCap = config::kMaxKeyedFileBytes;
// The cap the keyed file once had: the size of the rows past the cap.
constexpr off_t kOldCap = off_t{64} << 20;

void write_file(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file as a row puts it into the data folder: a hard link to a file made
// once for the row, or, for the files the program writes back (settings,
// saves), a copy, so that no run sees what an earlier one left.
struct Planted {
  std::string relative;  // in the data folder, e.g. "clp/gst.clp"
  fs::path made;
  bool copy = false;
};

// The files a row made, in a folder of their own that goes with the row.
class Stock {
 public:
  Stock() : path_(bench_data::make_temp_folder("vorlix-bench-stock-")) {}
  ~Stock() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Stock(const Stock&) = delete;
  Stock& operator=(const Stock&) = delete;

  void container(const std::string& relative, const Bytes& bytes) {
    plant(relative, made(bytes.data(), bytes.size()), false);
  }
  void help(const std::string& text) {
    const fs::path path = next_path();
    WriteKeyedFile(path.string(), text, vorlix_keys::kHelp);
    plant("help.dat", path, false);
  }
  void keyed(const std::string& relative, const std::string& text) {
    const std::vector<uint8_t> bytes = config::encode_keyed_file(text, vorlix_keys::kSettings);
    plant(relative, made(bytes.data(), bytes.size()), true);
  }
  // A file of this size that occupies no disk.
  void sparse(const std::string& relative, off_t size) {
    const fs::path path = next_path();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, size) != 0) std::perror("sparse file");
    if (fd >= 0) ::close(fd);
    plant(relative, path, true);
  }
  // A file of `size` bytes that starts with `head` and is a hole after it,
  // linked: the program never writes containers or sounds.
  void sparse_after(const std::string& relative, const Bytes& head, uint64_t size) {
    plant(relative, made_sparse(head, size), false);
  }
  // Every sound of the data set as that one file.
  void every_sound_sparse_after(const Bytes& head, uint64_t size) {
    const fs::path path = made_sparse(head, size);
    for (const auto& entry : fs::directory_iterator(fs::path(VORLIX_DATA_DIR) / "wav"))
      plant("wav/" + entry.path().filename().string(), path, false);
  }
  // Every container of the data set as this one.
  void every_container(const Bytes& bytes) {
    const fs::path path = made(bytes.data(), bytes.size());
    for (const auto& entry : fs::directory_iterator(fs::path(VORLIX_DATA_DIR) / "clp"))
      plant("clp/" + entry.path().filename().string(), path, false);
  }

  const std::vector<Planted>& files() const { return files_; }

 private:
  fs::path next_path() { return fs::path(path_) / std::to_string(made_count_++); }
  fs::path made(const void* data, size_t size) {
    fs::path path = next_path();
    write_file(path, data, size);
    return path;
  }
  fs::path made_sparse(const Bytes& head, uint64_t size) {
    fs::path path = next_path();
    if (!hostile::write_sparse(path.string(), head, size)) std::perror("sparse file");
    return path;
  }
  void plant(const std::string& relative, const fs::path& path, bool copy) { files_.push_back({relative, path, copy}); }

  std::string path_;
  int made_count_ = 0;
  std::vector<Planted> files_;
};

// The row's files put into a fresh data folder.
void plant(const bench_data::DataFolder& folder, const std::vector<Planted>& planted) {
  for (const Planted& p : planted) {
    const fs::path target = fs::path(folder.path()) / p.relative;
    fs::remove(target);
    fs::create_directories(target.parent_path());
    if (p.copy) {
      fs::copy_file(p.made, target);
    } else {
      fs::create_hard_link(p.made, target);
    }
  }
}

struct Run {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system
  long peak_kb = 0;
  int exit_code = -1;
  std::string screen;  // of the state line; empty without one
};

// vorlix-headless in `folder` with `script`, as a child of its own, so that
// its peak resident memory is its own and not this process's.
Run run_program(const std::string& folder, const std::string& script) {
  const fs::path here = folder;
  write_file(here / "script.txt", script.data(), script.size());
  const std::string out = (here / "out.txt").string();
  const std::string err = (here / "err.txt").string();
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in_fd = ::open("/dev/null", O_RDONLY);
    if (out_fd < 0 || err_fd < 0 || in_fd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    ::alarm(kChildSeconds);
    ::execl(VORLIX_HEADLESS, VORLIX_HEADLESS, "--script", "script.txt", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = bench_timing::seconds_since(start);
  run.peak_kb = usage.ru_maxrss;
  for (const timeval& t : {usage.ru_utime, usage.ru_stime})
    run.cpu_seconds += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(read_file(out));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("state s ", 0) != 0) continue;
    const size_t at = line.find(" screen=");
    if (at != std::string::npos) run.screen = line.substr(at + 8, line.find(' ', at + 8) - (at + 8));
  }
  return run;
}

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// The intro closed, the frame's help button clicked (the fourth from the
// right, placed by the sizes of the data set's own buttons), time for the
// help to open and show, and the state.
const std::string& script() {
  static const std::string text = [] {
    int right = 800, width = 0, height = 0;
    for (const char* name : {"but7.clp", "but10.clp", "but8.clp", "but9.clp"}) {
      right -= width;
      OClip clip;
      clip.Load(std::string(VORLIX_DATA_DIR) + "/clp/" + name);
      width = clip.m_Width;
      height = clip.m_Height;
    }
    return click(10, 100) + "wait 30\n" + click(right - width / 2, 4 + height / 2) + "wait 3000\nstate s\n";
  }();
  return text;
}

void measure(benchmark::State& state, const std::function<void(Stock&)>& make) {
  Stock stock;
  make(stock);
  // What the row made is on disk; what it took to make it goes back to the
  // system before the first fork.
  ::malloc_trim(0);
  long peak_kb = 0;
  double cpu_seconds = 0;
  Run last;
  for (auto _ : state) {
    const bench_data::DataFolder folder("vorlix-bench-run-");
    plant(folder, stock.files());
    last = run_program(folder.path(), script());
    state.SetIterationTime(last.seconds);
    peak_kb = std::max(peak_kb, last.peak_kb);
    cpu_seconds += last.cpu_seconds;
  }
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  state.counters["child_cpu_ms"] = benchmark::Counter(cpu_seconds * 1000, benchmark::Counter::kAvgIterations);
  state.SetLabel("exit=" + std::to_string(last.exit_code) + " " +
                 (last.screen.empty() ? std::string("refused") : "screen=" + last.screen));
}

void register_row(const std::string& name, const std::function<void(Stock&)>& make) {
  benchmark::RegisterBenchmark(name.c_str(), measure, make)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void register_rows() {
  const std::string jpeg = "p.jpg";
  const auto help_of_jpegs = [jpeg](Stock& s, int count) {
    s.container(jpeg, hostile::jpeg_declaring(4096, 4096, true));
    s.help(hostile::help_naming(jpeg, count, false));
  };
  register_row("yardstick/data_set_as_generated", [](Stock&) {});

  // One container or the help, as the program's tests meet them.
  register_row("picture/font_of_100000_empty_animations",
               [](Stock& s) { s.container("clp/alph.clp", hostile::container_with_empty_animations(100000)); });
  register_row("picture/font_of_1000_placed_animations",
               [](Stock& s) { s.container("clp/alph2.clp", hostile::container_with_placed_animations(1000)); });
  register_row("picture/buttons_of_five_4096x4096_jpegs",
               [](Stock& s) { s.container("clp/bt0.clp", hostile::container_of_declared_jpegs(5, 4096, 4096)); });
  register_row("picture/sparkles_of_three_1024x1024_jpegs",
               [](Stock& s) { s.container("clp/gst.clp", hostile::container_of_declared_jpegs(3, 1024, 1024)); });
  register_row("picture/sparkles_of_no_frame",
               [](Stock& s) { s.container("clp/gst.clp", hostile::frameless_container()); });
  // The first colour's horizontal border, which the edge buttons copy.
  register_row("picture/edge_buttons_of_no_frame",
               [](Stock& s) { s.container("clp/gbh0_0.clp", hostile::frameless_container()); });
  register_row("picture/help_naming_the_background_1000_times",
               [](Stock& s) { s.help(hostile::help_naming("clp/bg.clp", 1000, true)); });
  register_row("picture/help_naming_a_4096x4096_jpeg_once", [help_of_jpegs](Stock& s) { help_of_jpegs(s, 1); });
  register_row("picture/help_naming_a_4096x4096_jpeg_100_times", [help_of_jpegs](Stock& s) { help_of_jpegs(s, 100); });

  // Every container of the data set as one hostile kind, and the help
  // naming the large JPEG a hundred times: the program meets whichever it
  // reads first.
  const struct {
    const char* name;
    std::function<Bytes()> bytes;
  } kinds[] = {
      {"all_at_once/every_container_100000_empty_animations",
       [] { return hostile::container_with_empty_animations(100000); }},
      {"all_at_once/every_container_1000_placed_animations",
       [] { return hostile::container_with_placed_animations(1000); }},
      {"all_at_once/every_container_five_4096x4096_jpegs",
       [] { return hostile::container_of_declared_jpegs(5, 4096, 4096); }},
      {"all_at_once/every_container_three_1024x1024_jpegs",
       [] { return hostile::container_of_declared_jpegs(3, 1024, 1024); }},
      {"all_at_once/every_container_of_no_frame", [] { return hostile::frameless_container(); }},
  };
  for (const auto& kind : kinds) {
    register_row(kind.name, [bytes = kind.bytes, help_of_jpegs](Stock& s) {
      s.every_container(bytes());
      help_of_jpegs(s, 100);
    });
  }

  // Files whose decoding costs out of proportion to their size: one
  // container under many spellings of its path in the help, containers of
  // large progressive frames that no placement uses, a picture of 50 full
  // scans; each alone, then every container at once.
  {
    const Bytes one_unplaced = hostile::container_with_unplaced_jpegs(1, 1024, 1024);
    const Bytes two_unplaced = hostile::container_with_unplaced_jpegs(2, 1024, 1024);
    const auto spellings = [one_unplaced](Stock& s, int count) {
      s.container("c", one_unplaced);
      s.help(hostile::help_naming_spellings("c", count, true));
    };
    register_row("work/help_naming_a_container_under_20_spellings", [spellings](Stock& s) { spellings(s, 20); });
    register_row("work/help_naming_a_container_under_200_spellings", [spellings](Stock& s) { spellings(s, 200); });
    register_row("work/help_naming_a_container_under_9000_spellings", [spellings](Stock& s) { spellings(s, 9000); });
    register_row("work/help_naming_a_1024x1024_jpeg_of_50_scans", [](Stock& s) {
      s.container("p.jpg", hostile::busy_jpeg_with_scans(1024, 50));
      s.help(hostile::help_naming("p.jpg", 1, false));
    });
    register_row("work/sparkles_of_two_unplaced_1024x1024_jpegs",
                 [two_unplaced](Stock& s) { s.container("clp/gst.clp", two_unplaced); });
    register_row("work/every_container_one_unplaced_1024x1024_jpeg", [one_unplaced, spellings](Stock& s) {
      s.every_container(one_unplaced);
      spellings(s, 9000);
    });
    register_row("work/every_container_two_unplaced_1024x1024_jpegs", [two_unplaced, spellings](Stock& s) {
      s.every_container(two_unplaced);
      spellings(s, 9000);
    });
  }

  // Settings and saves at and past the keyed file's cap.
  register_row("keyed/settings_64MB_of_nothing", [](Stock& s) { s.sparse("vorlix.cfg", kOldCap); });
  register_row("keyed/settings_64MB_one_key_repeated",
               [](Stock& s) { s.keyed("vorlix.cfg", hostile::repeated_key_text(static_cast<size_t>(kOldCap) - 64)); });
  register_row("keyed/settings_at_cap_one_key_repeated",
               [](Stock& s) { s.keyed("vorlix.cfg", hostile::repeated_key_text(kCap - 16)); });
  register_row("keyed/settings_at_cap_keys_that_differ",
               [](Stock& s) { s.keyed("vorlix.cfg", hostile::distinct_keys_text(kCap - 16)); });
  register_row("keyed/save_64MB_of_nothing", [](Stock& s) { s.sparse(kSave, kOldCap); });
  register_row("keyed/save_at_cap_one_key_repeated",
               [](Stock& s) { s.keyed(kSave, hostile::repeated_key_text(kCap - 16)); });
  register_row("keyed/save_near_cap", [](Stock& s) { s.keyed(kSave, hostile::save_text("Ann", kCap - 512)); });
  // --- containers and sounds whose one length field claims a file of
  // hundreds of megabytes that is nearly all hole: the background (the main
  // screen cannot start without it), the loudest game sound, and every sound.
  const auto container_of = [](uint64_t size) {
    return [size](Stock& s) {
      const auto stored = static_cast<uint32_t>(size - hostile::container_head_with_stored_length(0).size());
      s.sparse_after("clp/bg.clp", hostile::container_head_with_stored_length(stored), size);
    };
  };
  const auto sound_of = [](uint64_t size) {
    return hostile::wav_head_with_data_length(
        static_cast<uint32_t>(size - hostile::wav_head_with_data_length(0).size()));
  };
  register_row("file_size/background_container_of_256MB", container_of(uint64_t{256} << 20));
  register_row("file_size/background_container_of_1GB", container_of(uint64_t{1} << 30));
  register_row("file_size/sound_of_256MB", [sound_of](Stock& s) {
    s.sparse_after("wav/g3.wav", sound_of(uint64_t{256} << 20), uint64_t{256} << 20);
  });
  register_row("file_size/every_sound_of_256MB", [sound_of](Stock& s) {
    s.every_sound_sparse_after(sound_of(uint64_t{256} << 20), uint64_t{256} << 20);
  });

  // The yardstick again: how far the machine's other work moved the
  // figures while the rows ran.
  register_row("yardstick/data_set_as_generated_again", [](Stock&) {});
}

const int registered = (register_rows(), 0);

}  // namespace
