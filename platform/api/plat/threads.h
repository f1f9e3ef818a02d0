#pragma once

// Event objects, a recursive critical section and a worker thread, with the
// semantics the game's music worker expects.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace plat {

class Event {
 public:
  Event(bool manual_reset, bool initially_set);
  void set();
  void reset();
  bool is_set() const;

 private:
  friend int wait_any(std::span<Event* const> events, uint32_t timeout_ms);
  bool manual_reset_;
  bool signalled_;
};

constexpr int kWaitTimeout = -1;
constexpr uint32_t kWaitInfinite = 0xFFFFFFFF;
// Index of the lowest signalled event (an auto-reset one is cleared when it
// is returned), or kWaitTimeout once timeout_ms have passed on the platform
// clock.
int wait_any(std::span<Event* const> events, uint32_t timeout_ms);

class CriticalSection {
 public:
  void enter() { mutex_.lock(); }
  void leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

class Thread {
 public:
  Thread();
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool start(std::function<void()> body);
  // Waits up to ms for the body to return; true when it has.
  bool join_for(uint32_t ms);
  // Lets the thread run on unattended; it ends with the process.
  void abandon();
  bool running() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

namespace detail {
// Wakes waiters so they look at the clock again (the headless clock calls
// this when a test advances time).
void notify_waiters();
}  // namespace detail

}  // namespace plat
