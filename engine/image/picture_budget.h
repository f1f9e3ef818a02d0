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

// Marks the reading of one file on this thread; nests. A reading that
// keeps `keep_free` bytes free fails rather than leave less of the
// allowance (the help's pictures leave room for the containers the program
// cannot do without); nested readings keep at least as much.
class Reading {
 public:
  explicit Reading(int64_t keep_free = 0);
  ~Reading();
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

 private:
  int64_t outer_keep_free_;
};

}  // namespace picture_budget
