#include "platform/common/backend.h"

#include "platform/sdl/sdl_backend.h"

namespace plat::detail {

namespace {

namespace entries = sdl::entries;

// Mixers and their notice windows are always allowed, and nothing keeps a
// record of calls: those entries serve the headless backend's tests.
constexpr Backend kSdl{
    .pump_events = entries::pump_events,
    .wake = entries::wake,
    .audio_output_present = entries::audio_output_present,
    .wave_out_probe = entries::wave_out_probe,
    .mixer_open_allowed = nullptr,
    .message_window_allowed = nullptr,
    .mixer_line_changed = entries::mixer_line_changed,
    .open_sequencer_track = entries::open_sequencer_track,
    .record_mixer_call = nullptr,
    .mci_command_begins = nullptr,
    .mci_command_ended = nullptr,
};

}  // namespace

const Backend& backend() { return kSdl; }

}  // namespace plat::detail
