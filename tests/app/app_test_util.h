#pragma once

// Fresh working folders on the generated data set, and the headless
// program run as a child process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app_test {

// A temporary folder holding links to the data set's clp/, wav/, music/
// and help.dat; removed with everything in it when the object goes. Files
// named in `missing` (paths like "clp/bt5.clp") are left out: their folder
// is then a real folder of links to the other files.
class DataFolder {
 public:
  explicit DataFolder(const std::vector<std::string>& missing = {});
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }
  // Replaces a linked folder by an empty real one.
  void empty_folder(const std::string& relative) const;
  void remove(const std::string& relative) const;

 private:
  std::string path_;
};

// The process's working folder for the object's life.
class InFolder {
 public:
  explicit InFolder(const std::string& path);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string previous_;
};

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // out, line by line
};

// vorlix-headless in `folder` with the script on its standard input.
RunResult run_headless(const std::string& folder, const std::string& script,
                       const std::vector<std::string>& arguments = {});

std::string read_bytes(const std::string& path);

// The line that starts with `prefix`, or "" when there is none.
std::string line_starting(const RunResult& result, const std::string& prefix);

// The value of `key` ("key=value") on the line that starts with `line` and a
// blank (e.g. "state s"), or `missing` when there is no such line or key.
std::string line_field(const RunResult& result, const std::string& line, const std::string& key,
                       const std::string& missing = "");

}  // namespace app_test
