#pragma once

// What a backend provides. platform/common, the code both backends share,
// is compiled into each backend's own library, and this is everything it
// asks of the backend it is compiled into:
//
// - the functions of the platform interface that are the backend's own:
//   the clock and timer periods (plat/clock.h), the system services
//   (plat/system.h), create_window, idle_wait_until, the desktop, the
//   shift keys and the left button (plat/window.h), the pixel memory
//   (plat/dib.h: create_dib_24, screen_dc_available), the system sound
//   player (plat/audio.h: play_sound_memory) and SoundDevice::create;
// - the table below, defined once by each backend through backend().
//
// In return the backend uses what platform/common offers it: the message
// queue (queue.h), the MCI interpreter (mci.h), the virtual mixer
// (mixer.h) and the RIFF parser (wav.h).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "plat/audio.h"

namespace plat::detail {

enum class SequencerMode { Playing, Paused, Stopped, NotReady };

// One loaded MIDI file of the MCI interpreter. Called only under the
// interpreter's lock.
class SequencerTrack {
 public:
  virtual ~SequencerTrack() = default;  // stops it
  // From the start, or on from a pause; no effect while it plays.
  virtual bool play() = 0;
  virtual SequencerMode mode() = 0;
};

// Constant data, so that it is complete before any static constructor runs
// (the global music and sound players start before main). Entries marked
// "may be null" are left out by a backend that has nothing to do there.
struct Backend {
  // --- events ---------------------------------------------------------------------
  // Moves pending native input into the queue.
  void (*pump_events)();
  // Ends an idle_wait_until early because a message was posted, possibly
  // from another thread. May be null: the backend's waits end by
  // themselves.
  void (*wake)();

  // --- sound output and the mixer ---------------------------------------------
  // An audio device is open (or, headless, pretends to be).
  bool (*audio_output_present)();
  // The short open of the default wave output that finds its mixer.
  bool (*wave_out_probe)();
  // Whether a mixer device and a mixer's notice window may be opened. May be
  // null: always.
  bool (*mixer_open_allowed)();
  bool (*message_window_allowed)();
  // A line's value or mute changed: the backend applies the new gain. May
  // be null: the backend reads the gain when it plays.
  void (*mixer_line_changed)(LineKind line);
  // The file at native_path exists and is readable. nullptr with *error set
  // (kMciInvalidFile for a file that is no playable MIDI) on failure.
  std::unique_ptr<SequencerTrack> (*open_sequencer_track)(const std::string& native_path, uint32_t* error);

  // --- the record of calls, kept by a backend that tests read -----------------
  // Each may be null.
  void (*record_mixer_call)(bool set, uint32_t control_id, std::span<const uint32_t> values, bool ok);
  // Around every MCI command, under the interpreter's lock (a refused
  // command only ends).
  void (*mci_command_begins)(std::string_view command);
  void (*mci_command_ended)(std::string_view command, uint32_t result, std::string_view reply);
};

// The table of the backend this copy of platform/common is compiled into.
const Backend& backend();

}  // namespace plat::detail
