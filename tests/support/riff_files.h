#pragma once

// Temporary folders, hand-made RIFF files and a tiny MIDI file for the audio
// tests.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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
inline void append(Bytes& out, const Bytes& more) {
  for (const uint8_t b : more) out.push_back(b);
}
inline void tag(Bytes& out, const char* t) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
}

struct Format {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 1000;
  uint16_t bits = 16;
  uint16_t block_align() const { return static_cast<uint16_t>(channels * bits / 8); }
};

inline Bytes fmt_body(const Format& f, uint16_t block_align, uint32_t bytes_per_sec) {
  Bytes b;
  put16(b, f.tag);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, bytes_per_sec);
  put16(b, block_align);
  put16(b, f.bits);
  return b;
}
inline Bytes fmt_body(const Format& f) { return fmt_body(f, f.block_align(), f.rate * f.block_align()); }

// A chunk with its declared size (which may lie) and its real body.
inline void chunk(Bytes& out, const char* t, const Bytes& body, uint32_t declared) {
  tag(out, t);
  put32(out, declared);
  append(out, body);
  if (body.size() & 1) out.push_back(0);
}
inline void chunk(Bytes& out, const char* t, const Bytes& body) {
  chunk(out, t, body, static_cast<uint32_t>(body.size()));
}

// RIFF WAVE around the given chunks (already encoded).
inline Bytes riff(const Bytes& chunks) {
  Bytes out;
  tag(out, "RIFF");
  put32(out, static_cast<uint32_t>(chunks.size() + 4));
  tag(out, "WAVE");
  append(out, chunks);
  return out;
}

// The canonical 44-byte header and the samples; declared_length replaces
// the data chunk's size when given.
inline Bytes canonical_wav(const Format& f, const Bytes& samples, int64_t declared_length = -1) {
  Bytes chunks;
  chunk(chunks, "fmt ", fmt_body(f));
  tag(chunks, "data");
  put32(chunks, declared_length >= 0 ? static_cast<uint32_t>(declared_length)
                                     : static_cast<uint32_t>(samples.size()));
  append(chunks, samples);
  return riff(chunks);
}

inline Bytes ramp(size_t n, uint8_t start = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i);
  return b;
}

inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline void write_file(const std::filesystem::path& path, const std::string& text) {
  write_file(path, Bytes(text.begin(), text.end()));
}

// A minimal standard MIDI file: one track, one note.
inline Bytes tiny_midi() {
  const std::string s("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0C\0\x90\x3C\x40\x60\x80\x3C\0\0\xFF\x2F\0", 34);
  return Bytes(s.begin(), s.end());
}

// A fresh folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "vorlix-audio-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path_ = std::filesystem::canonical(name);
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace audio_test
