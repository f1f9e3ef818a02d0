#include "plat/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "platform/common/ascii.h"

namespace plat {

namespace {

bool entry_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

using detail::equal_folded;
using detail::fold_upper;

std::string folded(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), fold_upper);
  return out;
}

std::string join_path(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

// The entry of dir whose name equals name but for case; when several do,
// the smallest by bytes, so the answer does not depend on readdir's order.
std::optional<std::string> find_folded(const std::string& dir, std::string_view name) {
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string_view candidate = entry->d_name;
    if (equal_folded(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
  }
  ::closedir(handle);
  return best;
}

// Rebuilds the path one component at a time, taking each from the directory
// listing when only its case differs. Components that cannot be found are
// kept as given (a file about to be made), and nothing after them is looked
// up.
std::string resolve_case(const std::string& path) {
  std::string resolved;
  size_t pos = 0;
  if (path.front() == '/') {
    resolved.push_back('/');
    pos = 1;
  }
  bool lost = false;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + pos, end - pos);
    std::string name(part);
    const bool special = part.empty() || part == "." || part == "..";
    if (!lost && !special && !entry_exists(resolved + name)) {
      if (auto found = find_folded(resolved.empty() ? "." : resolved, part)) {
        name = std::move(*found);
      } else {
        lost = true;
      }
    }
    resolved += name;
    if (end < path.size()) resolved += '/';
    pos = end + 1;
  }
  return resolved;
}

// The game's wildcards know only '*' and '?'; everything else, brackets
// included, is literal. "*.*" matches every name, with or without a dot.
std::string fnmatch_pattern(std::string_view pattern) {
  if (pattern == "*.*") return "*";
  std::string out;
  for (const char c : pattern) {
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The open(2) flags of an fopen mode ("r", "wb", "a+", "r+b", ...).
int open_flags(const char* mode) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  int flags = O_CLOEXEC;
  switch (mode[0]) {
    case 'w':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      flags |= plus ? O_RDWR : O_RDONLY;
  }
  if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  return flags;
}

// Only regular files are the game's files. A FIFO, a device or a socket
// put where one is expected (at the path or behind a link) is refused at
// once: the open does not wait for a writer (O_NONBLOCK), fstat tells what
// was opened, and only then does the descriptor block as usual. An open
// for writing truncates only what turns out to be a regular file, since
// truncation means nothing to the others. `st` tells of the file opened.
int open_regular(const std::string& native, int flags, struct stat& st) {
  const int fd = ::open(native.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  st = {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    errno = folder ? EISDIR : ENXIO;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string native_path(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  if (native.empty() || entry_exists(native)) return native;
  return resolve_case(native);
}

FILE* open_file(std::string_view path, const char* mode) {
  struct stat st;
  const int fd = open_regular(native_path(path), open_flags(mode), st);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, mode);
  if (!file) ::close(fd);
  return file;
}

bool file_is_readable(std::string_view path) {
  const std::string native = native_path(path);
  return is_regular_file(native) && ::access(native.c_str(), R_OK) == 0;
}

// Opened, not only looked up, so that the identity is the one a reader
// opening the same path meets; without waiting for the other end of a FIFO,
// and closed at once, so the descriptor's blocking mode does not matter.
bool file_identity(std::string_view path, FileIdentity& identity) {
  const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return false;
  identity.device = static_cast<uint64_t>(st.st_dev);
  identity.number = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool make_directory(std::string_view path) {
  const std::string native = native_path(path);
  if (::mkdir(native.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string current_directory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> find_files(std::string_view dir, std::string_view pattern) {
  std::string native = native_path(dir);
  if (native.empty()) native.push_back('.');
  DIR* handle = ::opendir(native.c_str());
  if (!handle) return {};
  const std::string glob = fnmatch_pattern(pattern);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(glob.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    if (is_regular_file(join_path(native, name))) names.emplace_back(name);
  }
  ::closedir(handle);
  // NTFS lists a directory in the order of its upper-cased names; music
  // track numbers follow that order. Ties (names differing only in case)
  // fall back to bytes so the order never depends on readdir.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) keyed.emplace_back(folded(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& entry : keyed) names.push_back(std::move(entry.second));
  return names;
}

namespace {

// A file that says it is larger than the cap is refused before a byte of
// it is read; the reading itself still stops at the cap, for a file that
// grows or does not know its size.
bool claims_more_than(FILE* file, uint64_t max_bytes) {
  struct stat st;
  return ::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > max_bytes;
}

// In chunks, to the end of what can be read: the size a seek reports is
// not trusted, and a file that grows while it is read still ends.
bool read_chunks(FILE* file, std::vector<uint8_t>& bytes, uint64_t max_bytes) {
  constexpr size_t kChunk = 64 * 1024;
  size_t total = 0;
  for (;;) {
    bytes.resize(total + kChunk);
    const size_t got = std::fread(bytes.data() + total, 1, kChunk, file);
    total += got;
    if (got < kChunk || total > max_bytes) break;
  }
  const bool ok = std::ferror(file) == 0 && total <= max_bytes;
  bytes.resize(ok ? total : 0);
  return ok;
}

}  // namespace

bool read_file(std::string_view path, std::vector<uint8_t>& bytes, uint64_t max_bytes) {
  bytes.clear();
  FILE* file = open_file(path, "rb");
  if (!file) return false;
  bool ok = false;
  // Memory that cannot be had fails the read like a file that cannot be read.
  try {
    ok = !claims_more_than(file, max_bytes) && read_chunks(file, bytes, max_bytes);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  std::fclose(file);
  if (!ok) std::vector<uint8_t>().swap(bytes);
  return ok;
}

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(std::string_view path, uint64_t max_bytes) {
  close();
  struct stat st;
  const int fd = open_regular(native_path(path), O_RDONLY | O_CLOEXEC, st);
  if (fd < 0) return false;
  void* data = MAP_FAILED;
  uint64_t size = 0;
  // Empty files cannot be mapped (mmap of length 0 fails); a size beyond
  // the cap or the address space is refused before mmap.
  if (st.st_size > 0) {
    size = static_cast<uint64_t>(st.st_size);
    if (size <= max_bytes && size <= SIZE_MAX)
      data = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);  // the mapping keeps the file
  if (data == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(data);
  size_ = static_cast<size_t>(size);
  return true;
}

void MappedFile::close() {
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace plat
