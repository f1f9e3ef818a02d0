#pragma once

// The thread's message queue, shared by both backends. The backend fills it
// (Backend::pump_events, backend.h) and may be woken when it is posted to.

#include "plat/window.h"

namespace plat::detail {

void enqueue(const Message& message);
bool queue_empty();
// Forgets every queued message and a pending quit (headless resets).
void clear_queue();

}  // namespace plat::detail
