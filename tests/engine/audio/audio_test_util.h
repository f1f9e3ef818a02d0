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

namespace audio_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Byte by byte: GCC 12 warns wrongly about copying small ranges in.
inline void append(Bytes& out, std::string_view text) {
  for (const char c : text) out.push_back(static_cast<uint8_t>(c));
}

// The canonical 44-byte header and the samples; the data length field says
// `declared` bytes (the sample count when negative).
inline Bytes wav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples, int64_t declared = -1,
                 uint16_t tag = 1) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Bytes out;
  append(out, "RIFF");
  put32(out, static_cast<uint32_t>(36 + samples.size()));
  append(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, tag);
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * align);
  put16(out, align);
  put16(out, bits);
  append(out, "data");
  put32(out, declared >= 0 ? static_cast<uint32_t>(declared) : static_cast<uint32_t>(samples.size()));
  for (const uint8_t b : samples) out.push_back(b);
  return out;
}

inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes tiny_midi() {
  const std::string s("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0C\0\x90\x3C\x40\x60\x80\x3C\0\0\xFF\x2F\0", 34);
  return Bytes(s.begin(), s.end());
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
