#pragma once

// Runs a piece of a test in a child process: it may run out of memory, be
// given resource limits or die without taking the test program with it, and
// the child reports how far its peak resident memory rose while the piece
// ran (getrusage), which bounds what the piece cost.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace test_child {

// Built with a sanitizer that keeps shadow memory (address, thread, memory):
// the shadow adds to every resident figure, and the sanitizer cannot run
// under an address-space limit (ThreadSanitizer's maps then fail, and the
// child hangs). GCC names the sanitizers with macros, clang with
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(hwaddress_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct Outcome {
  bool exited = false;       // the child ended normally, not by a signal
  int value = -1;            // what the piece returned (0 to 255)
  int64_t peak_growth = -1;  // bytes the peak resident memory rose by
};

inline int64_t peak_resident_bytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

// The child's peak starts at its own resident memory when it is made, so
// the growth is what the piece alone added.
inline Outcome run(const std::function<int()>& piece) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const int64_t before = peak_resident_bytes();
    const int value = piece();
    const int64_t growth = peak_resident_bytes() - before;
    const ssize_t written = ::write(pipe_ends[1], &growth, sizeof growth);
    // No destructors or exit handlers: they belong to the test program.
    ::_exit(written == sizeof growth ? value & 0xFF : 255);
  }
  ::close(pipe_ends[1]);
  Outcome outcome;
  if (child > 0 && ::read(pipe_ends[0], &outcome.peak_growth, sizeof outcome.peak_growth) != sizeof(int64_t)) {
    outcome.peak_growth = -1;
  }
  ::close(pipe_ends[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.exited = true;
    outcome.value = WEXITSTATUS(status);
  }
  return outcome;
}

// Lets the calling process map at most `headroom` more bytes than it has
// mapped now; for a child only.
inline bool limit_address_space(int64_t headroom) {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages <= 0) return false;
  const rlim_t limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + headroom);
  const struct rlimit bound = {limit, limit};
  return ::setrlimit(RLIMIT_AS, &bound) == 0;
}

}  // namespace test_child
