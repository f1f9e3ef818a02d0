#include "plat/threads.h"

#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>

#include "plat/clock.h"

namespace plat {

namespace {

// One lock and one condition for every event, so a waiter can watch several
// events at once. The clock generation counts clock changes, so a waiter
// that was reading the clock while it moved does not sleep through it.
struct Waiters {
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t clock_generation = 0;
};

// Never destroyed: an abandoned worker may still touch events while the
// process's static objects are being torn down.
Waiters& waiters() {
  static Waiters* const instance = new Waiters;
  return *instance;
}

}  // namespace

Event::Event(bool manual_reset, bool initially_set)
    : manual_reset_(manual_reset), signalled_(initially_set) {}

void Event::set() {
  Waiters& w = waiters();
  std::lock_guard lock(w.mutex);
  signalled_ = true;
  w.changed.notify_all();
}

void Event::reset() {
  Waiters& w = waiters();
  std::lock_guard lock(w.mutex);
  signalled_ = false;
}

bool Event::is_set() const {
  Waiters& w = waiters();
  std::lock_guard lock(w.mutex);
  return signalled_;
}

// The clock is read without our lock held: the backend's clock may call
// notify_waiters() under a lock of its own.
int wait_any(std::span<Event* const> events, uint32_t timeout_ms) {
  Waiters& w = waiters();
  const uint32_t start = time_ms();
  std::unique_lock lock(w.mutex);
  for (;;) {
    const uint64_t seen = w.clock_generation;
    lock.unlock();
    const uint32_t now = time_ms();
    lock.lock();
    for (size_t i = 0; i < events.size(); ++i) {
      Event& event = *events[i];
      if (!event.signalled_) continue;
      if (!event.manual_reset_) event.signalled_ = false;
      return static_cast<int>(i);
    }
    const uint32_t elapsed = now - start;
    if (timeout_ms != kWaitInfinite && elapsed >= timeout_ms) return kWaitTimeout;
    if (w.clock_generation != seen) continue;
    // For the time left on the clock: a real clock gets there as the wait
    // does, and a virtual one wakes the waiters whenever it moves. An idle
    // waiter (the music's worker) wakes only when it has something to do.
    if (timeout_ms == kWaitInfinite) {
      w.changed.wait(lock);
    } else {
      w.changed.wait_for(lock, std::chrono::milliseconds(timeout_ms - elapsed));
    }
  }
}

namespace detail {

void notify_waiters() {
  Waiters& w = waiters();
  std::lock_guard lock(w.mutex);
  ++w.clock_generation;
  w.changed.notify_all();
}

}  // namespace detail

// Shared with the running body, which may outlive the Thread object when it
// is abandoned.
struct Thread::State {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread thread;
};

Thread::Thread() = default;

Thread::~Thread() {
  if (!state_ || !state_->thread.joinable()) return;
  bool finished;
  {
    std::lock_guard lock(state_->mutex);
    finished = state_->finished;
  }
  if (finished) {
    state_->thread.join();
  } else {
    state_->thread.detach();
  }
}

bool Thread::start(std::function<void()> body) {
  if (running()) return false;
  if (state_ && state_->thread.joinable()) state_->thread.join();  // finished
  auto state = std::make_shared<State>();
  try {
    state->thread = std::thread([state, body = std::move(body)] {
      body();
      std::lock_guard lock(state->mutex);
      state->finished = true;
      state->done.notify_all();
    });
  } catch (const std::system_error&) {
    return false;
  }
  state_ = std::move(state);
  return true;
}

bool Thread::join_for(uint32_t ms) {
  if (!state_) return true;
  {
    std::unique_lock lock(state_->mutex);
    const auto finished = [this] { return state_->finished; };
    if (ms == kWaitInfinite) {
      state_->done.wait(lock, finished);
    } else if (!state_->done.wait_for(lock, std::chrono::milliseconds(ms), finished)) {
      return false;
    }
  }
  if (state_->thread.joinable()) state_->thread.join();
  return true;
}

void Thread::abandon() {
  if (state_ && state_->thread.joinable()) state_->thread.detach();
}

bool Thread::running() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return !state_->finished;
}

}  // namespace plat
