#pragma once

// One allowance for the pixel memory of every picture read from a file:
// the frames and shared sections of sprite containers and the pictures of
// the help text, across the whole session. While a reader runs it holds a
// Reading; every DIB section and transparency plane made meanwhile is
// counted against the allowance and handed back when it goes. One that
// would pass the allowance cannot be made, which fails the reader exactly
// as memory that cannot be had does: the file reads as damaged.
//
// Pictures the program makes itself (screens, text canvases, zoomed
// cubes) are not counted: their sizes come from the program, not a file.

#include <cstdint>

#include "engine/image/picture_limits.h"

namespace picture_budget {

// Bytes counted now.
int64_t in_use();

// The allowance; tests may lower it. Starts at picture_limits'
// kMaxSessionBytes.
int64_t limit();
void set_limit(int64_t bytes);

// Whether `bytes` more would still fit (always inside no Reading).
bool has_room(int64_t bytes);

// Counts `bytes` when a Reading is active on this thread: false, counting
// nothing, when they would pass the allowance. Outside a Reading nothing is
// counted: *charged is 0 and the answer true.
bool charge(int64_t bytes, int64_t* charged);
void refund(int64_t charged);

// Decoding work (picture_limits: pixel passes), counted for the file being
// read on this thread and for the whole run, never handed back. Outside a
// Reading nothing is counted and the answer is true; inside, false, with
// nothing counted, when the work would pass the file's allowance or what
// is left of the run's (the reading's keep_work_free kept).
bool charge_work(int64_t work);
// Work counted for the file being read on this thread, or for the last
// one read.
int64_t file_work();
// What is left of the run's allowance now, after what the clock gave back.
int64_t run_work_left();
// Tests and benchmarks: the run's allowance made full with this size (it
// still comes back at picture_limits' rate).
void reset_run_work(int64_t limit);
inline void clear_run_work();

// Marks the reading of one file on this thread; nests. A reading that
// keeps `keep_free` bytes free fails rather than leave less of the
// allowance (the help's pictures leave room for the containers the program
// cannot do without); nested readings keep at least as much.
// The outermost Reading starts the count of one file's work.
class Reading {
 public:
  explicit Reading(int64_t keep_free = 0, int64_t keep_work_free = 0);
  ~Reading();
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

 private:
  int64_t outer_keep_free_;
  int64_t outer_keep_work_free_;
};

inline void clear_run_work() { reset_run_work(picture_limits::kMaxRunWork); }

}  // namespace picture_budget
