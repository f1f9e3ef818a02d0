#pragma once

// Shared helpers of the engine audio tests: a temporary working folder and
// canonical WAV files.

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/riff_files.h"

namespace audio_test {

// The canonical 44-byte header and the samples; the data length field says
// `declared` bytes (the sample count when negative).
inline Bytes wav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples, int64_t declared = -1,
                 uint16_t tag = 1) {
  Format format;
  format.tag = tag;
  format.channels = channels;
  format.rate = rate;
  format.bits = bits;
  return canonical_wav(format, samples, declared);
}

// A fresh folder that is the working directory while it lives.
class WorkDir {
 public:
  WorkDir() : old_(std::filesystem::current_path()) {
    std::string name = (std::filesystem::temp_directory_path() / "vorlix-audio-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) {
      path_ = std::filesystem::canonical(name);
      std::filesystem::current_path(path_);
    }
  }
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

// Waits (in real time, bounded) for another thread to make pred true.
inline bool eventually(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace audio_test
