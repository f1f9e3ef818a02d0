#pragma once

// The thread's message queue, shared by both backends.

#include "plat/window.h"

namespace plat::detail {

void enqueue(const Message& message);
bool queue_empty();
// Forgets every queued message and a pending quit (headless resets).
void clear_queue();

// Backend: moves pending native input into the queue.
void pump_events();
// Backend: ends an idle_wait_until early because a message was posted
// (possibly from another thread).
void wake();

}  // namespace plat::detail
