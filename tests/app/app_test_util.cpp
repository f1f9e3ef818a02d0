/*
 * Builds throwaway data folders out of symbolic links, changes the working folder for a scope, and
 * runs the headless program with its standard streams on pipes. A test makes a DataFolder, may
 * alter it, and passes its path to InFolder for code in its own process or to run_headless for a
 * child. run_headless splits the child's output into lines, which line_starting and line_field
 * then search.
 */
#include "tests/app/app_test_util.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace app_test {

namespace fs = std::filesystem;

namespace {

const char* const kDataParts[] = {"clp", "wav", "music", "help.dat"};

std::string make_temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "vorlix-app-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so the pattern afterwards is the new
  // folder's name.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

bool is_missing(const std::vector<std::string>& missing, const std::string& relative) {
  for (const std::string& m : missing) {
    if (m == relative) return true;
  }
  return false;
}

// Is some missing file inside this part of the data set?
bool holds_missing(const std::vector<std::string>& missing, const std::string& part) {
  for (const std::string& m : missing) {
    // A prefix test; the slash keeps the part "wav" from matching a path such as "wave/x".
    if (m.rfind(part + "/", 0) == 0) return true;
  }
  return false;
}

std::string read_fd(int fd) {
  std::string out;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      // An interrupted read is tried again. End of file or another error ends the loop with what
      // has come so far.
      out.append(buffer.data(), static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return out;
}

}  // namespace

// Each part is left out when it is itself named as missing, linked whole when nothing inside it
// is, and otherwise rebuilt as a real folder with one link per remaining entry.
DataFolder::DataFolder(const std::vector<std::string>& missing) : path_(make_temp_folder()) {
  const fs::path data = VORLIX_DATA_DIR;
  for (const char* part : kDataParts) {
    const fs::path source = data / part;
    const fs::path target = fs::path(path_) / part;
    if (is_missing(missing, part)) continue;
    if (!holds_missing(missing, part)) {
      fs::create_symlink(source, target);
      continue;
    }
    fs::create_directory(target);
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string relative = std::string(part) + "/" + entry.path().filename().string();
      if (!is_missing(missing, relative)) fs::create_symlink(entry.path(), target / entry.path().filename());
    }
  }
}

DataFolder::~DataFolder() {
  std::error_code ignored;
  // Links are removed, not followed, so the data set stays intact; the error code keeps the
  // destructor from throwing.
  fs::remove_all(path_, ignored);
}

void DataFolder::empty_folder(const std::string& relative) const {
  const fs::path target = fs::path(path_) / relative;
  // Removes the link and not its target. A real folder must already be empty here, or this throws.
  fs::remove(target);
  fs::create_directory(target);
}

void DataFolder::remove(const std::string& relative) const { fs::remove(fs::path(path_) / relative); }

// The old folder is stored before the change, since members are initialised before the body runs.
// Declare this after the DataFolder it enters, so that the process leaves the folder before it is
// deleted.
InFolder::InFolder(const std::string& path) : previous_(fs::current_path().string()) { fs::current_path(path); }

InFolder::~InFolder() { fs::current_path(previous_); }

RunResult run_headless(const std::string& folder, const std::string& script,
                       const std::vector<std::string>& arguments) {
  RunResult result;
  // A child that ends before it has read its script must not end the test.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // These run after the duplications, in the order they were added. The child must not keep in[1],
  // or it would never see the end of its own input.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  // Only the child changes folder; the test's working folder stays as it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<std::string> args = {VORLIX_HEADLESS, "--script", "-"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change or go away before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, VORLIX_HEADLESS, &actions, nullptr, argv.data(), environ);
  // The child's pipe ends are closed next in this process too: while a write end stays open here,
  // read_fd would never reach end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << VORLIX_HEADLESS;
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    return result;
  }
  // Both pipes are drained at once, so that a chatty child never blocks.
  std::thread writer([fd = in[1], &script] {
    size_t done = 0;
    while (done < script.size()) {
      const ssize_t n = ::write(fd, script.data() + done, script.size() - done);
      // A child that has gone makes the write fail, which just ends the feeding. Closing the pipe
      // afterwards marks the end of the script.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  });
  // The thread writes only result.err while this one fills result.out, and it is joined before the
  // result is used.
  std::thread error_reader([fd = err[0], &result] { result.err = read_fd(fd); });
  result.out = read_fd(out[0]);
  writer.join();
  error_reader.join();
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal gets the shell's number for it: signal 9 gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  return result;
}

std::string read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << file.rdbuf();
  return buffer.str();
}

std::string line_starting(const RunResult& result, const std::string& prefix) {
  for (const std::string& line : result.lines) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return "";
}

std::string line_field(const RunResult& result, const std::string& line, const std::string& key,
                       const std::string& missing) {
  const std::string text = line_starting(result, line + " ");
  const size_t at = text.find(" " + key + "=");
  if (at == std::string::npos) return missing;
  // Skips the blank, the key and the equals sign. In "state s x=3 y=4" the key x is found at 7, so
  // the value starts at 10 and ends at the blank at 11. For the last field find gives npos, and
  // the rest of the line is taken.
  const size_t from = at + key.size() + 2;
  return text.substr(from, text.find(' ', from) - from);
}

}  // namespace app_test
