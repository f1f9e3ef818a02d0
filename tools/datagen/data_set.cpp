#include "tools/datagen/data_set.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "plat/rand.h"

namespace datagen {

namespace fs = std::filesystem;

bool Output::write_bytes(const std::string& path, std::span<const uint8_t> bytes) {
  const fs::path full = fs::path(root_) / path;
  std::error_code ec;
  fs::create_directories(full.parent_path(), ec);
  std::ofstream file(full, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  std::lock_guard lock(mutex_);
  if (!file) {
    errors_.push_back("cannot write " + full.string());
    return false;
  }
  files_.push_back({path, bytes.size()});
  return true;
}

bool Output::write_clp(const std::string& path, const clp::ContainerWriter& writer) {
  if (writer.frame_count() == 0) {
    fail(path + ": no frame was accepted");
    return false;
  }
  const std::vector<uint8_t> bytes = writer.bytes();
  return write_bytes(path, bytes);
}

void Output::fail(const std::string& what) {
  std::lock_guard lock(mutex_);
  errors_.push_back(what);
}

std::vector<WrittenFile> Output::files() const {
  std::lock_guard lock(mutex_);
  return files_;
}

bool Output::ok() const {
  std::lock_guard lock(mutex_);
  return errors_.empty();
}

std::vector<std::string> Output::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

bool write_data_set(Output& out, const Options& options) {
  // help.dat is the only file with random filler (the keyed file pads a
  // text whose length is a multiple of 8 with rand()); a fixed seed keeps
  // the bytes the same on every run. It runs on this thread, whose
  // sequence the seed sets.
  const std::vector<std::function<void()>> parallel = {
      [&] { write_fonts(out, options); }, [&] { write_cubes(out); },  [&] { write_screens(out); },
      [&] { write_controls(out); },       [&] { write_sounds(out); }, [&] { write_music(out); },
  };
  std::vector<std::thread> threads;
  threads.reserve(parallel.size());
  for (const auto& part : parallel) threads.emplace_back(part);
  plat::crt_srand(20240611);
  write_help(out);
  for (auto& t : threads) t.join();
  return out.ok();
}

}  // namespace datagen
