#pragma once

// SDL's video subsystem, started once for the process and never shut down:
// the audio code starts its own subsystem on first use, and exit paths must
// not pull SDL out from under it.

#include <cstdint>

namespace plat::sdl {

// Starts video on first call (environment and hints first); false when SDL
// cannot open a display. A later call tries again.
bool ensure_video();
bool video_up();

// The event type that wakes a waiting loop; 0 before video is up.
uint32_t wake_event_type();
// Called when the wake event has been taken off SDL's queue.
void wake_consumed();

}  // namespace plat::sdl
