#pragma once

// What the fuzz targets share: a check that stops the run where it fails,
// and a file of the process's own to hand the input to readers that take a
// path.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz {

inline void check(bool condition) {
  if (!condition) __builtin_trap();
}

// In memory when the system offers a memory file system, which keeps tens of
// thousands of runs quick; gone at exit.
class InputFile {
 public:
  explicit InputFile(const std::string& name)
      : path_((folder() / ("vorlix-fuzz-" + name + "-" + std::to_string(::getpid()))).string()) {}
  ~InputFile() { std::remove(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }

  // Replaces the file's bytes with the input's.
  void write(std::span<const uint8_t> bytes) const {
    FILE* out = std::fopen(path_.c_str(), "wb");
    check(out != nullptr);
    if (!bytes.empty()) check(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    std::fclose(out);
  }

 private:
  static std::filesystem::path folder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  std::string path_;
};

}  // namespace fuzz
