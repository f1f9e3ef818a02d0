#pragma once

// Files as the game names them: relative to the working directory, with
// '\\' or '/' as separators.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// '\\' becomes '/'. When the exact path does not exist, each component is
// looked up case-insensitively (the data was made for a case-insensitive
// file system).
std::string native_path(std::string_view path);
// fopen of the native path, for regular files only: a directory, a FIFO, a
// device or a socket (also behind a link) is refused (nullptr) without
// waiting for the other end of a FIFO. What follows applies to read_file
// and MappedFile too.
FILE* open_file(std::string_view path, const char* mode);
bool file_is_readable(std::string_view path);

// What tells one file from another whatever the text of the path that
// names it ("a", "./a", ".//a", a link to it): the device and the file
// number of the file open_file would open.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t number = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// False when the path opens no regular file.
bool file_identity(std::string_view path, FileIdentity& identity);
// True when made or already a directory.
bool make_directory(std::string_view path);
std::string current_directory();
// Names of the regular files in dir matching the wildcard pattern
// (case-insensitive), sorted by case-folded name.
std::vector<std::string> find_files(std::string_view dir, std::string_view pattern);

// Makes the file at path hold exactly bytes, or leaves the old file as it
// was. The bytes go to a new file beside it, every write is checked, the
// data is synced, and only then is the new file renamed over the old one:
// a crash, a kill or a full disk can no longer leave a cut-off settings
// file or save. False on any failure; a failed attempt leaves no temporary
// file behind.
//
// It respects the file it replaces as writing in place would: a file that
// may not be written (read-only, even for root) fails and stays; a
// symbolic link is written through (the file it names is replaced, the
// link stays a link). A FIFO, device or socket at the path (or behind a
// link) is not a file of ours: it fails and is left as it is. A temporary
// file left by a writer that was killed before its rename is removed by the
// next write to the same target.
bool replace_file(std::string_view path, std::span<const uint8_t> bytes);

// The whole file at path. False, with bytes empty, when it cannot be opened
// or read, holds more than max_bytes (a cap that keeps a damaged or wrong
// file from claiming memory; a file whose size is known to be larger is
// refused before any of it is read), or the memory for it cannot be had.
bool read_file(std::string_view path, std::vector<uint8_t>& bytes, uint64_t max_bytes = UINT64_MAX);

// A read-only mapping of a whole file. Empty files cannot be mapped.
// open refuses a file larger than max_bytes before it is mapped (the cap of
// read_file, for a reader that trusts the size as far as the file's fields
// reach).
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool open(std::string_view path, uint64_t max_bytes = UINT64_MAX);
  void close();
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace plat
