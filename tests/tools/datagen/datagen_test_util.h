#pragma once

// Shared by the data-set builder's tests: a scratch folder that one part of
// the builder writes into, and pixel reads of loaded frames.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/image/bitmap.h"

namespace datagen_test {

// A fresh folder under the test's temporary directory, removed at the end.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("vorlix-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

// 0xRRGGBB of a pixel in picture coordinates (row 0 at the top).
inline uint32_t pixel(const OBitmap& b, int x, int y) {
  const uint8_t* p = b.Pixels() + static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Stride() + x * 3;
  return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
}

// The transparency plane's level there (0 opaque, 255 clear); 0 without a plane.
inline int plane_level(const OBitmap& b, int x, int y) {
  if (!b.AlphaPlane()) return 0;
  return b.AlphaPlane()[static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Width() + x];
}

}  // namespace datagen_test
