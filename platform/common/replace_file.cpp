#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "plat/files.h"

namespace plat {

namespace {

// The most symbolic links followed from one path, as the kernel allows.
constexpr int kMaxLinks = 40;
constexpr std::string_view kTemporaryTag = ".tmp";

// The folder part with its final slash ("" for a bare name), and the rest.
std::string folder_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  std::string folder = folder_part(path);
  if (folder.empty()) return ".";
  if (folder == "/") return folder;
  return folder.substr(0, folder.size() - 1);
}

// The file a write to path must replace: the path itself, or the file that
// the last of a chain of symbolic links names (which need not exist yet),
// so that the links stay links. Empty for a loop or an unreadable link.
std::string follow_links(std::string path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof link) return {};
    // A relative link is relative to the folder that holds it.
    path = link[0] == '/' ? std::string() : folder_part(path);
    path.append(link, static_cast<size_t>(length));
  }
  return {};
}

// A file that exists and may not be written is not replaced, as rewriting
// it in place would fail. Without any write permission it counts as
// read-only even for root, whom the bits do not stop: the game's runtime
// never wrote over a read-only file either.
bool is_read_only(const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return false;  // missing: made new
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

// The process id in a temporary file's name beside the target
// (<name>.tmp<pid>_<count>); 0 when the name is not one of them.
pid_t writer_of(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTemporaryTag.size() || entry.substr(0, name.size()) != name) return 0;
  std::string_view rest = entry.substr(name.size());
  if (rest.substr(0, kTemporaryTag.size()) != kTemporaryTag) return 0;
  rest.remove_prefix(kTemporaryTag.size());
  long long pid = 0;
  size_t i = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid <= INT_MAX; ++i) pid = pid * 10 + (rest[i] - '0');
  if (i == 0 || i + 1 >= rest.size() || rest[i] != '_' || pid <= 0 || pid > INT_MAX) return 0;
  for (++i; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return 0;
  }
  return static_cast<pid_t>(pid);
}

// Only a regular file (or none yet) is replaced: a FIFO, a device node or
// a socket stays what it is.
bool is_other_than_a_file(const std::string& target) {
  struct stat st;
  return ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A writer killed between making its temporary file and renaming it leaves
// the file behind. The next write to the same target removes every such
// file whose writer is gone; a live writer's (this process's own threads,
// another copy of the program) is left alone.
void remove_leftovers(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string name = name_part(target);
  DIR* handle = ::opendir(folder.c_str());
  if (!handle) return;
  while (const dirent* entry = ::readdir(handle)) {
    const pid_t writer = writer_of(entry->d_name, name);
    if (writer == 0 || writer == ::getpid() || process_alive(writer)) continue;
    ::unlink((folder + "/" + entry->d_name).c_str());
  }
  ::closedir(handle);
}

// A name of our own beside the target; O_EXCL makes sure no other writer
// (another thread, another copy of the program) is using it.
int create_temporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + std::string(kTemporaryTag) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The new file keeps the permissions of the one it replaces, as rewriting
// in place would.
void copy_mode(int fd, const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
}

// Makes the rename itself durable. Some file systems refuse to sync a
// folder; the file is in place by then, so that is not a failure.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replace_file(std::string_view path, std::span<const uint8_t> bytes) {
  const std::string native = plat::native_path(path);
  if (native.empty()) return false;
  const std::string target = follow_links(native);
  if (target.empty() || is_other_than_a_file(target) || is_read_only(target)) return false;
  remove_leftovers(target);
  std::string temporary;
  const int fd = create_temporary(target, temporary);
  if (fd < 0) return false;
  copy_mode(fd, target);
  bool ok = write_all(fd, bytes.data(), bytes.size());
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  sync_folder(folder_of(target));
  return true;
}

}  // namespace plat
