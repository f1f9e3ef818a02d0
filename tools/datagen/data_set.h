#pragma once

// The data set: every file the program reads from its working directory
// (sprite containers under clp/, sound effects under wav/, music under
// music/ and help.dat), written by the parts below into one folder.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "tools/clp/clp_writer.h"

namespace datagen {

struct Options {
  // Frames of each digit animation of the caption font (miss pop-ups):
  // the digit, the rolling images, the digit again with a Stop.
  int roll_frames = 5;
  // The same for the label font. Arcade sets its counters on every tick,
  // which restarts the roll at a random frame each time; with 2 frames the
  // counters hold still there, at the price of no roll anywhere.
  int label_roll_frames = 2;
};

struct WrittenFile {
  std::string path;  // relative to the data folder, '/'-separated
  uint64_t bytes = 0;
};

// Where the parts write. Safe to share between threads.
class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}

  bool write_clp(const std::string& path, const clp::ContainerWriter& writer);
  bool write_bytes(const std::string& path, std::span<const uint8_t> bytes);
  // Notes a failure that is not a write (a refused frame, say).
  void fail(const std::string& what);

  const std::string& root() const { return root_; }
  std::vector<WrittenFile> files() const;
  bool ok() const;
  std::vector<std::string> errors() const;

 private:
  std::string root_;
  mutable std::mutex mutex_;
  std::vector<WrittenFile> files_;
  std::vector<std::string> errors_;
};

// The parts, each writing its own files.
void write_fonts(Output& out, const Options& options);
void write_cubes(Output& out);
void write_screens(Output& out);
void write_controls(Output& out);
void write_sounds(Output& out);
void write_music(Output& out);
void write_help(Output& out);

// Everything, some parts side by side. True when every file was written.
bool write_data_set(Output& out, const Options& options);

}  // namespace datagen
