// Tiny files that ask a reader for gigabytes or minutes, each through the
// path the program reads it by, in a child process that reports how far
// its peak memory rose. Each must give the result the format gives it and
// stay within its bound: a moment and a few times the memory of a real
// file. What they cost in time is the benchmark's (bench/hostile).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_limits.h"
#include "generated/vorlix_keys.h"
#include "tests/support/child_process.h"
#include "tools/hostile/hostile_files.h"
#include "tools/hostile/hostile_sizes.h"

namespace {

using hostile::Bytes;

constexpr int64_t kMegabyte = int64_t{1} << 20;
// What a refused file may cost: the bound each row of the table
// must meet.
constexpr int64_t kRefusedBound = 64 * kMegabyte;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorlix-hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const std::string& path : paths_) std::remove(path.c_str());
    ::rmdir(folder_.c_str());
  }

  std::string file(const std::string& name, const Bytes& bytes) {
    paths_.push_back(folder_ + "/" + name);
    FILE* out = std::fopen(paths_.back().c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (!out) return paths_.back();
    if (!bytes.empty()) {
      EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    }
    std::fclose(out);
    return paths_.back();
  }

  // A file of this size that occupies no disk: all of it a hole.
  std::string sparse_file(const std::string& name, off_t size) {
    std::string path = file(name, {});
    const int fd = ::open(path.c_str(), O_WRONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
  }

 private:
  std::string folder_;
  std::vector<std::string> paths_;
};

struct Row {
  const char* name;
  std::function<int()> read;  // 1 accepted, 0 refused, anything else a wrong result
  int64_t bound;
};

void expect_refused_within_bounds(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test_child::Outcome outcome = test_child::run(row.read);
    ASSERT_TRUE(outcome.exited) << "the reader ended the process";
    EXPECT_EQ(outcome.value, 0) << "not refused";
    EXPECT_GE(outcome.peak_growth, 0);
    EXPECT_LE(outcome.peak_growth, row.bound) << "peak memory grew by " << outcome.peak_growth / kMegabyte << " MB";
    // The figures, for the record (--gtest_output=xml).
    ::testing::Test::RecordProperty(row.name, std::to_string(outcome.peak_growth / 1024) + " KB");
  }
}

int loaded(bool ok) { return ok ? 1 : 0; }

int load_jpeg_memory(const Bytes& jpeg) {
  OBitmap bitmap;
  return loaded(bitmap.LoadJpegMemory(jpeg.data(), jpeg.size()));
}

int load_jpeg_file(const std::string& path) {
  OBitmap bitmap;
  return loaded(bitmap.LoadJpegFile(path.c_str()));
}

int load_clip(const std::string& path) {
  OClip clip;
  return loaded(clip.Load(path));
}

// Refused settings text: the parse stops with its error, keeps nothing, and
// what the document writes back is as small as what it holds.
int parse_refused(const std::string& text) {
  OConfig config;
  const bool error = config.Parse(text);
  if (!error || !config.m_NotFound) return 1;
  return config.m_Values.empty() && config.ToText().empty() ? 0 : 2;
}

// The pictures: a progressive JPEG of 627 bytes declaring 65500 x 65500 by
// every path a JPEG reaches the program; a baseline one of 30000 x 20000;
// a container asking for a shared section of that size in 28 bytes.
TEST_F(HostileFiles, HugePicturesAreRefusedFromTheirHeaders) {
  const Bytes d0 = hostile::jpeg_declaring(65500, 65500, true);
  const Bytes d4 = hostile::jpeg_declaring(30000, 20000, false);
  ASSERT_LT(d0.size(), 1000u);
  ASSERT_LT(d4.size(), 1000u);
  const std::string d0_file = file("d0.jpg", d0);
  const std::string d0_container = file("d0.clp", hostile::container_with_jpeg(d0));
  const std::string d3_container = file("d3.clp", hostile::container_with_section(30000, 20000));
  expect_refused_within_bounds({
      {"D0 progressive 65500 x 65500 in memory", [&] { return load_jpeg_memory(d0); }, kRefusedBound},
      {"D0 progressive 65500 x 65500 as a file", [&] { return load_jpeg_file(d0_file); }, kRefusedBound},
      {"D0 progressive 65500 x 65500 in a container", [&] { return load_clip(d0_container); }, kRefusedBound},
      {"D4 baseline 30000 x 20000", [&] { return load_jpeg_memory(d4); }, kRefusedBound},
      {"D3 shared section 30000 x 20000", [&] { return load_clip(d3_container); }, kRefusedBound},
  });
}

// A progressive picture at the largest size whose scans repeat: the
// library holds its coefficients (within its cap) until the scan after the
// last one allowed fails it.
TEST_F(HostileFiles, EndlessScansAreRefusedWithinTheDecodersMemory) {
  const Bytes scans = hostile::jpeg_with_scans(4096, 4096, 2000);
  ASSERT_LT(scans.size(), 200000u);
  expect_refused_within_bounds({
      {"4096 x 4096 with 2000 scans", [&] { return load_jpeg_memory(scans); }, picture_limits::kMaxDecoderBytes},
  });
}

TEST_F(HostileFiles, AHugeKeyedFileIsRefusedBeforeItIsRead) {
  const std::string d5 = sparse_file("d5.cfg", off_t{3} << 30);
  expect_refused_within_bounds({
      {"D5 keyed file of 3 GB",
       [&] {
         std::string text = "sentinel";
         const bool ok = ReadKeyedFile(d5, text, vorlix_keys::kSettings);
         return ok ? 1 : text == "sentinel" ? 0 : 2;
       },
       kRefusedBound},
  });
}

TEST_F(HostileFiles, SettingsTextThatNestsWithoutEndIsRefused) {
  expect_refused_within_bounds({
      {"D1 \"a = {\" 100,000 times (586 KB)", [] { return parse_refused(hostile::nested_blocks(100000)); },
       kRefusedBound},
      {"D2 a key of 10,000 dots (20 KB)", [] { return parse_refused(hostile::many_dot_key(10000)); }, kRefusedBound},
      {"a block name of 250 KB holding 30,000 keys",
       [] { return parse_refused(hostile::long_block_many_keys(250000, 30000)); }, kRefusedBound},
  });
}

// --- containers and sounds as large as their fields claim -----------------------

// A container or sound file whose one length field reaches the end of a file
// of hundreds of megabytes that is nearly all hole: refused before it is
// read, mapped or deciphered. A container at its cap whose frame fills it is
// refused from the frame's last blocks, before anything is made for the
// rest of its bytes.
TEST_F(HostileFiles, FilesAsLargeAsTheirFieldsClaimAreRefusedBeforeTheyAreRead) {
  const auto sparse = [&](const std::string& name, const Bytes& head, uint64_t size) {
    const std::string path = file(name, {});
    EXPECT_TRUE(hostile::write_sparse(path, head, size));
    return path;
  };
  const auto container = [&](const std::string& name, uint64_t size) {
    const size_t head = hostile::container_head_with_stored_length(0).size();
    return sparse(name, hostile::container_head_with_stored_length(static_cast<uint32_t>(size - head)), size);
  };
  const uint64_t k256MB = uint64_t{256} << 20;
  const std::string c256 = container("c256.clp", k256MB);
  const std::string c1g = container("c1g.clp", uint64_t{1} << 30);
  const std::string at_cap = container("cap.clp", clp::kMaxContainerBytes);
  const std::string s256 = sparse("s256.wav", hostile::wav_head_with_data_length(k256MB - 44), k256MB);
  // Less than a deciphered frame would take (the sanitizer's bookkeeping
  // adds its own megabytes).
  const int64_t nothing_made = (test_child::kSanitized ? 6 : 2) * kMegabyte;
  expect_refused_within_bounds({
      {"container of 256 MB", [&] { return load_clip(c256); }, kRefusedBound},
      {"container of 1 GB", [&] { return load_clip(c1g); }, kRefusedBound},
      {"container at the cap, its frame filling it", [&] { return load_clip(at_cap); }, nothing_made},
      {"sound of 256 MB",
       [&] {
         OSound sound;
         return loaded(sound.Load(SoundId::Explosion, s256));
       },
       kRefusedBound},
      {"sound buffer of 256 MB",
       [&] {
         const std::unique_ptr<plat::SoundDevice> device = plat::SoundDevice::create();
         OSoundData data(device.get());
         return loaded(data.CreateBuffer(s256) && data.Fill());
       },
       kRefusedBound},
  });
}

}  // namespace
