/*
 * Keeps two allowances: pixel bytes, an atomic total that is charged and refunded, and decoding
 * work, a pool behind a mutex that the clock refills. Thread-local state set by Reading decides
 * whether a charge counts at all and how much of each allowance must stay free. The amount
 * charge() stores is what refund() must later get, so a charge made outside a Reading gives
 * nothing back.
 */
#include "engine/image/picture_budget.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/image/picture_limits.h"
#include "plat/clock.h"

namespace picture_budget {
namespace {

std::atomic<int64_t> g_in_use{0};
std::atomic<int64_t> g_limit{picture_limits::kMaxSessionBytes};
thread_local int t_readings = 0;
thread_local int64_t t_keep_free = 0;
thread_local int64_t t_keep_work_free = 0;
thread_local int64_t t_file_work = 0;

// The run's work allowance: what is left, and the clock reading up to which
// it has been given back.
struct RunWork {
  std::mutex mutex;
  int64_t limit = picture_limits::kMaxRunWork;
  int64_t left = picture_limits::kMaxRunWork;
  bool clock_read = false;
  uint32_t given_back_at = 0;

  // The clock wraps after 49 days; a difference of readings does not care.
  void give_back() {
    const uint32_t now = plat::time_ms();
    if (clock_read) {
      const int64_t elapsed = static_cast<uint32_t>(now - given_back_at);
      // Half a second gives back 500 * 8388608 / 1000 = 4194304, capped at the limit. The division
      // drops the fraction: one millisecond gives 8388.
      left = std::min(limit, left + elapsed * picture_limits::kRunWorkPerSecond / 1000);
    }
    clock_read = true;
    given_back_at = now;
  }
};

RunWork& run_work() {
  static RunWork work;
  return work;
}

}  // namespace

int64_t in_use() { return g_in_use.load(); }

int64_t limit() { return g_limit.load(); }

void set_limit(int64_t bytes) { g_limit.store(bytes); }

bool has_room(int64_t bytes) {
  return t_readings == 0 || (bytes >= 0 && bytes <= limit() - t_keep_free - in_use());
}

bool charge(int64_t bytes, int64_t* charged) {
  *charged = 0;
  if (t_readings == 0) return true;
  if (bytes < 0) return false;
  int64_t now = g_in_use.load();
  // A failed exchange reloads the total into now, so the test runs again on the new figure and two
  // threads cannot both take the last room.
  do {
    if (bytes > limit() - t_keep_free - now) return false;
  } while (!g_in_use.compare_exchange_weak(now, now + bytes));
  *charged = bytes;
  return true;
}

void refund(int64_t charged) {
  if (charged > 0) g_in_use.fetch_sub(charged);
}

bool charge_work(int64_t work) {
  if (t_readings == 0) return true;
  // Both tests come before either counter moves, so a refused charge leaves the file's count and
  // the run's as they were.
  if (work < 0 || work > picture_limits::kMaxFileWork - t_file_work) return false;
  RunWork& run = run_work();
  const std::lock_guard lock(run.mutex);
  run.give_back();
  if (work > run.left - t_keep_work_free) return false;
  run.left -= work;
  t_file_work += work;
  return true;
}

int64_t file_work() { return t_file_work; }

int64_t run_work_left() {
  RunWork& run = run_work();
  const std::lock_guard lock(run.mutex);
  run.give_back();
  return run.left;
}

void reset_run_work(int64_t limit) {
  RunWork& run = run_work();
  const std::lock_guard lock(run.mutex);
  run.limit = limit;
  run.left = limit;
  // Forgetting the last reading keeps time before the reset from counting as a refill.
  run.clock_read = false;
}

Reading::Reading(int64_t keep_free, int64_t keep_work_free)
    : outer_keep_free_(t_keep_free), outer_keep_work_free_(t_keep_work_free) {
  if (t_readings++ == 0) t_file_work = 0;
  if (keep_free > t_keep_free) t_keep_free = keep_free;
  if (keep_work_free > t_keep_work_free) t_keep_work_free = keep_work_free;
}

// Restoring the saved values is right only if readings end in the reverse order of their start.
Reading::~Reading() {
  --t_readings;
  t_keep_free = outer_keep_free_;
  t_keep_work_free = outer_keep_work_free_;
}

}  // namespace picture_budget
