// What a hostile file costs each reader: tiny files that declare huge
// pictures, huge sections, huge files, deep blocks and long keys, each
// turned away (or read) by the reader that meets it in the program. A real
// picture and a real settings text of the program's own size are timed
// beside them as the yardstick: no row should cost much more than those.
// Peak memory is the tests' to bound (tests/engine/hostile).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/hostile/bench_reading.h"
#include "engine/audio/sound.h"
#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "generated/vorlix_keys.h"
#include "tools/clp/clp_writer.h"
#include "tools/hostile/hostile_files.h"
#include "tools/hostile/hostile_sizes.h"

namespace {

using hostile::Bytes;

// A file of this process's own that goes away at exit.
class TempFile {
 public:
  TempFile(const std::string& name, const Bytes& bytes) : path_(folder() + name + std::to_string(::getpid())) {
    if (FILE* file = std::fopen(path_.c_str(), "wb")) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  static std::string folder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/"; }
  std::string path_;
};

// A keyed file of 3 GB that occupies no disk: all of it a hole.
class SparseFile : public TempFile {
 public:
  explicit SparseFile(long long bytes) : TempFile("vorlix-bench-sparse-", {}) {
    const int fd = ::open(path().c_str(), O_WRONLY);
    if (fd >= 0) {
      if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) std::perror("ftruncate");
      ::close(fd);
    }
  }
};

// A file of `bytes` that starts with `head` and is a hole after it.
class SparseAfter : public TempFile {
 public:
  SparseAfter(const std::string& name, const Bytes& head, uint64_t bytes) : TempFile(name, {}) {
    if (!hostile::write_sparse(path(), head, bytes)) std::perror("sparse file");
  }
};

// A container of `bytes` whose one frame's stored length reaches its end,
// and a sound whose data chunk does.
Bytes container_head_of(uint64_t bytes) {
  const size_t head = hostile::container_head_with_stored_length(0).size();
  return hostile::container_head_with_stored_length(static_cast<uint32_t>(bytes - head));
}

Bytes wav_head_of(uint64_t bytes) {
  const size_t head = hostile::wav_head_with_data_length(0).size();
  return hostile::wav_head_with_data_length(static_cast<uint32_t>(bytes - head));
}

Bytes real_picture() {
  clp::Picture picture{800, 600, std::vector<uint8_t>(800 * 600 * 3)};
  for (size_t i = 0; i < picture.bgr.size(); ++i) picture.bgr[i] = static_cast<uint8_t>(i * 7 / 5);
  return clp::encode_jpeg(picture, {.quality = 85, .progressive = true});
}

std::string real_settings() {
  OConfig config;
  for (int i = 0; i < 40; ++i) config.SetInt("Game.Options.Key" + std::to_string(i), i);
  config.SetString("Game.CurrentGameReplay", std::string(20000, '7'));
  return config.ToText();
}

using bench_hostile::run;

bool load_jpeg(const Bytes& jpeg) {
  OBitmap bitmap;
  return bitmap.LoadJpegMemory(jpeg.data(), jpeg.size());
}

bool load_container(const Bytes& container) {
  OClip clip;
  return clp::load_container(clip, container);
}

// Read and written back, as the program does with its settings at exit.
bool parse(const std::string& text) {
  OConfig config;
  const bool error = config.Parse(text);
  benchmark::DoNotOptimize(config.ToText());
  return !error;
}

void register_rows() {
  static const Bytes real = real_picture();
  static const Bytes d0 = hostile::jpeg_declaring(65500, 65500, true);
  static const TempFile d0_file("vorlix-bench-d0-", d0);
  static const Bytes d0_container = hostile::container_with_jpeg(d0);
  static const Bytes d4 = hostile::jpeg_declaring(30000, 20000, false);
  static const Bytes d3 = hostile::container_with_section(30000, 20000);
  static const Bytes scans = hostile::jpeg_with_scans(4096, 4096, 2000);
  static const Bytes heads = hostile::container_with_frame_heads(1000, 4096, 4096);
  static const SparseFile d5(3LL << 30);
  static const std::string settings = real_settings();
  static const std::string d1 = hostile::nested_blocks(100000);
  static const std::string d2 = hostile::many_dot_key(10000);
  static const std::string long_block = hostile::long_block_many_keys(250000, 30000);

  const auto row = [](const char* name, const std::function<bool()>& read) {
    benchmark::RegisterBenchmark(name, [read](benchmark::State& state) {
      run(state, read);
    })->Unit(benchmark::kMillisecond);
  };
  row("yardstick/progressive_800x600", [] { return load_jpeg(real); });
  row("D0/progressive_65500x65500_memory", [] { return load_jpeg(d0); });
  row("D0/progressive_65500x65500_file", [] {
    OBitmap bitmap;
    return bitmap.LoadJpegFile(d0_file.path().c_str());
  });
  row("D0/progressive_65500x65500_container", [] { return load_container(d0_container); });
  row("D4/baseline_30000x20000", [] { return load_jpeg(d4); });
  row("jpeg/progressive_4096x4096_2000_scans", [] { return load_jpeg(scans); });
  row("D3/section_30000x20000", [] { return load_container(d3); });
  row("container/1000_heads_of_4096x4096", [] { return load_container(heads); });
  row("D5/keyed_file_3GB", [] {
    std::string text;
    return ReadKeyedFile(d5.path(), text, vorlix_keys::kSettings);
  });
  // Containers and sounds of 256 MB that are nearly all hole: the file as
  // the program loads it, and the sound's buffer as the sound player makes
  // it when sound buffers are in use.
  static const uint64_t k256MB = uint64_t{256} << 20;
  static const SparseAfter sparse_container("vorlix-bench-container-", container_head_of(k256MB), k256MB);
  static const SparseAfter sparse_sound("vorlix-bench-sound-", wav_head_of(k256MB), k256MB);
  row("file_size/container_of_256MB", [] {
    OClip clip;
    return clip.Load(sparse_container.path());
  });
  row("file_size/sound_of_256MB", [] {
    OSound sound;
    return sound.Load(SoundId::Explosion, sparse_sound.path());
  });
  row("file_size/sound_buffer_of_256MB", [] {
    const std::unique_ptr<plat::SoundDevice> device = plat::SoundDevice::create();
    OSoundData data(device.get());
    return data.CreateBuffer(sparse_sound.path()) && data.Fill();
  });

  row("yardstick/settings_text", [] { return parse(settings); });
  row("D1/nested_blocks_100000", [] { return parse(d1); });
  row("D2/key_of_10000_dots", [] { return parse(d2); });
  row("settings/long_block_30000_keys", [] { return parse(long_block); });
}

const int registered = (register_rows(), 0);

}  // namespace
