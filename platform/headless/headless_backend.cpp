#include "platform/common/backend.h"

#include "platform/headless/headless_backend.h"

namespace plat::detail {

namespace {

namespace entries = headless::entries;

// No wake: idle_wait_until never blocks, it moves the virtual clock on. No
// mixer_line_changed: nothing is heard, and the system player's records
// take the line's gain when a sound starts.
constexpr Backend kHeadless{
    .pump_events = entries::pump_events,
    .wake = nullptr,
    .audio_output_present = entries::audio_output_present,
    .wave_out_probe = entries::wave_out_probe,
    .mixer_open_allowed = entries::mixer_open_allowed,
    .message_window_allowed = entries::message_window_allowed,
    .mixer_line_changed = nullptr,
    .open_sequencer_track = entries::open_sequencer_track,
    .record_mixer_call = entries::record_mixer_call,
    .mci_command_begins = entries::mci_command_begins,
    .mci_command_ended = entries::mci_command_ended,
};

}  // namespace

const Backend& backend() { return kHeadless; }

}  // namespace plat::detail
