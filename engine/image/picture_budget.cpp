#include "engine/image/picture_budget.h"

#include <atomic>

#include "engine/image/picture_limits.h"

namespace picture_budget {
namespace {

std::atomic<int64_t> g_in_use{0};
std::atomic<int64_t> g_limit{picture_limits::kMaxSessionBytes};
thread_local int t_readings = 0;
thread_local int64_t t_keep_free = 0;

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
  do {
    if (bytes > limit() - t_keep_free - now) return false;
  } while (!g_in_use.compare_exchange_weak(now, now + bytes));
  *charged = bytes;
  return true;
}

void refund(int64_t charged) {
  if (charged > 0) g_in_use.fetch_sub(charged);
}

Reading::Reading(int64_t keep_free) : outer_keep_free_(t_keep_free) {
  ++t_readings;
  if (keep_free > t_keep_free) t_keep_free = keep_free;
}

Reading::~Reading() {
  --t_readings;
  t_keep_free = outer_keep_free_;
}

}  // namespace picture_budget
