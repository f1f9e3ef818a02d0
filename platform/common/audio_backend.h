#pragma once

// What the shared audio code (the MCI interpreter, the virtual mixer, the
// message window) asks of the backend. Each backend defines all of these.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "plat/audio.h"

namespace plat::detail {

// --- output and mixer ----------------------------------------------------------

// An audio device is open (or, headless, pretends to be).
bool audio_output_present();
// The short open of the default wave output that finds its mixer.
bool wave_out_probe();
bool mixer_open_allowed();
bool message_window_allowed();
// A line's value or mute changed: the backend applies the new gain.
void mixer_line_changed(LineKind line);
void record_mixer_call(bool set, uint32_t control_id, std::span<const uint32_t> values, bool ok);

// --- the sequencer behind the MCI interpreter --------------------------------

enum class SequencerMode { Playing, Paused, Stopped, NotReady };

// One loaded MIDI file. Called only under the interpreter's lock.
class SequencerTrack {
 public:
  virtual ~SequencerTrack() = default;  // stops it
  // From the start, or on from a pause; no effect while it plays.
  virtual bool play() = 0;
  virtual SequencerMode mode() = 0;
};

// The file at native_path exists and is readable. nullptr with *error set
// (kMciInvalidFile for a file that is no playable MIDI) on failure.
std::unique_ptr<SequencerTrack> open_sequencer_track(const std::string& native_path, uint32_t* error);

// Around every command, under the interpreter's lock.
void mci_command_begins(std::string_view command);
void mci_command_ended(std::string_view command, uint32_t result, std::string_view reply);

}  // namespace plat::detail
