#pragma once

// Control of the headless audio for tests: sound buffers, the system
// player's voice and the sequencer as timelines on the virtual clock, the
// mixer's lines, every call recorded, faults injected. reset() (also done
// by plat::headless::reset) puts everything back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/audio.h"

namespace plat::headless::audio {

void reset();

// --- sound effects --------------------------------------------------------------

enum class SoundCall { CreateDevice, Cooperative, CreateBuffer, Lock, Volume, Position, Play, Restore, PlaySound };

struct SoundRecord {
  uint32_t time = 0;
  SoundCall call = SoundCall::CreateDevice;
  // Buffers are numbered from 1 in the order made since the reset; 0 is
  // the device or, for PlaySound, the system player's voice.
  int buffer = 0;
  // Succeeded; for Play and PlaySound: a sound started (false: it was
  // already playing, or, PlaySound, dropped or unparsable).
  bool ok = true;
  // Volume: centibels as clamped; Position: offset; CreateBuffer and Lock:
  // bytes; PlaySound: flags.
  int64_t value = 0;
  uint32_t duration_ms = 0;  // a started sound: how long it sounds
  uint32_t data_bytes = 0;   // PlaySound: the sample bytes found
  float gain = 1.0f;         // PlaySound: the wave-output line's scale
};
std::vector<SoundRecord> sound_records();

struct SoundFaults {
  bool create_fails = false;
  bool cooperative_fails = false;
  bool lock_fails = false;
  // Returns true for a format create_buffer is to refuse.
  std::function<bool(const PcmFormat&)> buffer_fails;
};
SoundFaults& sound_faults();

// The buffer reports itself lost (its bytes gone) until restored.
void lose_buffer(int buffer);
// Voices sounding now: buffer numbers ascending, then 0 for the system
// player.
std::vector<int> sounding();
// A live buffer's bytes and volume (empty, 0 for an unknown number).
std::vector<uint8_t> buffer_bytes(int buffer);
int buffer_volume(int buffer);
std::vector<int> live_buffers();

// --- mixer ----------------------------------------------------------------------

struct MixerFaults {
  bool no_device = false;          // device_count 0, nothing opens
  bool wave_probe_fails = false;   // default_wave_out_id fails
  bool open_fails = false;
  bool message_window_fails = false;
};
MixerFaults& mixer_faults();

struct LineSetup {
  bool present = true;
  bool disabled = false;
  uint32_t min = 0;
  uint32_t max = 65535;
};
// The line's value becomes its maximum.
void set_line(LineKind line, const LineSetup& setup);
// Another program moves the line: every open device gets a notice.
void external_change(LineKind line, uint32_t value);
uint32_t line_value(LineKind line);
bool line_muted(LineKind line);
int open_mixers();

struct MixerRecord {
  uint32_t time = 0;
  bool set = false;
  uint32_t control_id = 0;
  std::vector<uint32_t> values;
  bool ok = false;
};
std::vector<MixerRecord> mixer_records();

// --- sequencer ------------------------------------------------------------------

struct TrackScript {
  uint32_t error = 0;            // non-zero: open fails with this code
  uint32_t length_ms = 60000;
  bool until_told = false;       // plays until end_track
  uint32_t open_ms = 0;          // the open takes this long on the virtual clock
};
// Keyed by the native path ('/' separators). A file without a script
// opens when it begins with "MThd" and then follows the default script.
void script_track(const std::string& path, const TrackScript& script);
void set_default_track(const TrackScript& script);
// An open "until told" track at path stops as at its end.
void end_track(const std::string& path);
// The path of the track sounding now, or empty.
std::string playing_track();
// Opens waiting for the virtual clock to reach their end (open_ms).
int slow_opens_waiting();

struct MciRecord {
  uint32_t time = 0;
  std::string command;
  uint32_t result = 0;
  std::string reply;
};
std::vector<MciRecord> mci_records();

// While held, every command blocks inside the device (as a driver that
// hangs would) until released.
void hold_mci(bool hold);
int held_mci_commands();

}  // namespace plat::headless::audio
