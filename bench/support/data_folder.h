#pragma once

// A fresh working folder on the generated data set for a benchmark that
// runs the program: links to the data set's parts, and clp/ and wav/ folders
// of its own with a link to each container and sound, so that a benchmark
// can put another file in place of one without touching the data set. It goes, with
// everything in it, when the object does. The benchmark that includes this
// defines VORLIX_DATA_DIR.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace bench_data {

// A new folder of this process's own under the system's temporary folder.
inline std::string make_temp_folder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

class DataFolder {
 public:
  explicit DataFolder(const char* prefix = "vorlix-bench-") : path_(make_temp_folder(prefix)) {
    namespace fs = std::filesystem;
    const fs::path data = VORLIX_DATA_DIR;
    const fs::path here = path_;
    for (const char* part : {"music", "help.dat"}) fs::create_symlink(data / part, here / part);
    for (const char* folder : {"clp", "wav"}) {
      fs::create_directory(here / folder);
      for (const auto& entry : fs::directory_iterator(data / folder))
        fs::create_symlink(entry.path(), here / folder / entry.path().filename());
    }
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench_data
