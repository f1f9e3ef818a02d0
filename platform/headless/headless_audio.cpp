// Headless audio: nothing is heard; sound buffers, the system player's
// voice and the sequencer's tracks are timelines on the virtual clock, and
// every call is recorded for tests.

#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "plat/clock.h"
#include "plat/files.h"
#include "plat/threads.h"
#include "platform/common/backend.h"
#include "platform/common/mci.h"
#include "platform/common/mixer.h"
#include "platform/common/wav.h"
#include "platform/headless/headless_backend.h"

namespace plat {

namespace {

// Declared ahead because AudioState keeps raw pointers to both classes, which are defined further
// down and themselves reach for the state.
class HeadlessBuffer;
class FakeTrack;

// A sound that started at `start` and sounds until `end`.
struct Voice {
  // Cleared lazily: the flag stays true past the end until still_sounding looks at the voice, so
  // read it through that function.
  bool sounding = false;
  uint32_t start = 0;
  uint32_t end = 0;
};

// Shared by the device, buffers, tracks, entry points and test controls. The mutex is not
// recursive: functions ending in _locked expect the caller to hold it, and code that takes it must
// not be called with it held.
struct AudioState {
  std::mutex mutex;
  // Signalled by hold_mci(false) and waited on in mci_command_begins, with hold as the condition.
  std::condition_variable released;
  std::vector<headless::audio::SoundRecord> sound_records;
  headless::audio::SoundFaults sound_faults;
  std::vector<HeadlessBuffer*> buffers;  // live, in creation order
  // Numbering starts at 1 because 0 is taken: it marks a failed creation in the records and the
  // system voice in sounding().
  int next_buffer = 1;
  Voice system_voice;
  headless::audio::MixerFaults mixer_faults;
  std::vector<headless::audio::MixerRecord> mixer_records;
  std::map<std::string, headless::audio::TrackScript> scripts;
  headless::audio::TrackScript default_script;
  // Not owned. A track enters itself in its constructor and leaves in its destructor, so the
  // pointers here stay valid under the mutex.
  std::vector<FakeTrack*> tracks;
  std::vector<headless::audio::MciRecord> mci_records;
  bool hold = false;
  int held = 0;
  int slow_opens = 0;
  // Set by the next reset, which ends every slow open begun before it
  // (their clock may already stand at 0).
  std::shared_ptr<Event> opens_released = std::make_shared<Event>(true, false);
};

// Never destroyed: the players use audio from static destructors.
AudioState& audio_state() {
  static AudioState* const instance = new AudioState;
  return *instance;
}

// Still sounding at now on the wrapping clock.
bool still_sounding(Voice& voice) {
  // The signed difference survives a wrap of the 32-bit clock: with end = 5 and now = 0xFFFFFFF0
  // it is 21, so the voice still sounds. This holds for ends less than 2^31 ms away. At the end
  // itself the difference is 0 and the voice has stopped. Clearing the flag makes that final;
  // otherwise the difference would turn positive again once the clock had moved half its range on.
  if (voice.sounding && static_cast<int32_t>(voice.end - time_ms()) <= 0) voice.sounding = false;
  return voice.sounding;
}

// Frames rounded up to whole milliseconds.
uint32_t frames_ms(uint64_t bytes, const PcmFormat& format) {
  // An incomplete last frame is dropped here. Then 1000 bytes of 4-byte frames at 44100 Hz are 250
  // frames, or 5.67 ms, which becomes 6. The sum is done in 64 bits and capped to fit the result.
  // Block size and rate are divisors and must not be zero.
  const uint64_t frames = bytes / format.block_align;
  return static_cast<uint32_t>(std::min<uint64_t>((frames * 1000 + format.rate - 1) / format.rate, UINT32_MAX));
}

// The caller must hold the mutex. The time is stamped here, so callers leave that field unset.
void record_sound(AudioState& s, headless::audio::SoundRecord record) {
  record.time = time_ms();
  s.sound_records.push_back(record);
}

using headless::audio::SoundCall;

class HeadlessBuffer final : public SoundBuffer {
 public:
  HeadlessBuffer(const PcmFormat& format, uint32_t bytes, int id) : format_(format), bytes_(bytes, 0), id_(id) {}

  ~HeadlessBuffer() override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // Done under the mutex, so a test control walking the list cannot meet a buffer that is
    // already gone.
    std::erase(s.buffers, this);
  }

  std::span<uint8_t> lock(uint32_t offset, uint32_t bytes) override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // Widened to 64 bits before adding: offset 0xFFFFFFFF plus 1 byte would wrap to 0 in 32 bits
    // and pass the check.
    const bool ok = !s.sound_faults.lock_fails && !lost_ && uint64_t{offset} + bytes <= bytes_.size();
    record_sound(s, {.call = SoundCall::Lock, .buffer = id_, .ok = ok, .value = bytes});
    if (!ok) return {};
    // The span points straight into the buffer's storage, which keeps its size for life, so it
    // remains valid after the mutex is released and until the buffer is destroyed.
    return std::span<uint8_t>(bytes_).subspan(offset, bytes);
  }

  void unlock() override {}

  void set_volume_cb(int centibels) override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // The record gets the clamped volume, whereas set_position records the offset as it was asked
    // for.
    volume_ = std::clamp(centibels, kMinCentibels, 0);
    record_sound(s, {.call = SoundCall::Volume, .buffer = id_, .value = volume_});
  }

  void set_position(uint32_t offset) override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    const uint32_t clamped = std::min<uint32_t>(offset, static_cast<uint32_t>(bytes_.size()));
    record_sound(s, {.call = SoundCall::Position, .buffer = id_, .value = offset});
    // A sounding buffer jumps and carries on from the new offset with a new end time; a silent one
    // only remembers it for the next play. An offset at the very end gives a length of 0, which
    // counts as finished at the next look.
    if (still_sounding(voice_)) {
      start_locked(clamped);
    } else {
      position_ = clamped;
    }
  }

  bool play() override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    if (lost_) {
      record_sound(s, {.call = SoundCall::Play, .buffer = id_, .ok = false});
      return false;
    }
    // Playing a buffer that already sounds succeeds for the caller and leaves its timeline alone,
    // but is recorded with ok = false, so a test can tell it from a real start.
    if (still_sounding(voice_)) {
      record_sound(s, {.call = SoundCall::Play, .buffer = id_, .ok = false});
      return true;
    }
    // Started before recording, since the record takes its duration from the voice.
    start_locked(position_);
    record_sound(s, {.call = SoundCall::Play, .buffer = id_, .duration_ms = voice_.end - voice_.start});
    return true;
  }

  uint32_t status() override {
    std::lock_guard lock(audio_state().mutex);
    return status_locked();
  }

  bool restore() override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // Only the flag is cleared. The bytes stay zero, as lose_locked left them, until the caller
    // writes them again.
    lost_ = false;
    record_sound(s, {.call = SoundCall::Restore, .buffer = id_});
    return true;
  }

  // Under the state's lock.
  uint32_t status_locked() {
    // Not const, because asking whether the voice sounds may also mark it as ended.
    uint32_t bits = 0;
    if (still_sounding(voice_)) bits |= kBufferPlaying;
    if (lost_) bits |= kBufferLost;
    return bits;
  }
  void lose_locked() {
    lost_ = true;
    voice_.sounding = false;
    position_ = 0;
    std::fill(bytes_.begin(), bytes_.end(), 0);
  }
  void stop_locked() {
    voice_.sounding = false;
    position_ = 0;
  }
  int id() const { return id_; }
  void renumber(int id) { id_ = id; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int volume() const { return volume_; }

 private:
  // The sound runs from offset to the end, after which the position is 0.
  void start_locked(uint32_t offset) {
    // The offset must not exceed the buffer's size, or the subtraction below would wrap. Both
    // callers keep to this: set_position clamps first, and play passes position_, which is either
    // clamped or 0.
    voice_.sounding = true;
    voice_.start = time_ms();
    voice_.end = voice_.start + frames_ms(bytes_.size() - offset, format_);
    position_ = 0;
  }

  PcmFormat format_;
  std::vector<uint8_t> bytes_;
  int id_;
  int volume_ = 0;
  // Where the next play begins; it does not advance while the buffer sounds.
  uint32_t position_ = 0;
  bool lost_ = false;
  Voice voice_;
};

class HeadlessDevice final : public SoundDevice {
 public:
  bool set_cooperative_normal(const Window* window) override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    const bool ok = window != nullptr && !s.sound_faults.cooperative_fails;
    record_sound(s, {.call = SoundCall::Cooperative, .ok = ok});
    return ok;
  }

  std::unique_ptr<SoundBuffer> create_buffer(const PcmFormat& format, uint32_t bytes) override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // The test's function runs with the mutex held, so it must not call a control that locks it.
    // An empty function refuses nothing.
    const bool refused = s.sound_faults.buffer_fails && s.sound_faults.buffer_fails(format);
    const bool ok = !refused && pcm_format_supported(format) && bytes >= kMinBufferBytes && bytes <= kMaxBufferBytes &&
                    detail::pcm_within_longest_sound(format, bytes);
    // A refused creation uses up no number, so the ids of successful buffers stay consecutive.
    const int id = ok ? s.next_buffer++ : 0;
    record_sound(s, {.call = SoundCall::CreateBuffer, .buffer = id, .ok = ok, .value = bytes});
    if (!ok) return nullptr;
    auto buffer = std::make_unique<HeadlessBuffer>(format, bytes, id);
    s.buffers.push_back(buffer.get());
    return buffer;
  }
};

HeadlessBuffer* find_buffer_locked(AudioState& s, int id) {
  for (HeadlessBuffer* buffer : s.buffers) {
    if (buffer->id() == id) return buffer;
  }
  return nullptr;
}

// A track's whole state is its start time and two flags; whether it plays is worked out from the
// virtual clock when asked. The script is copied at opening, so scripting the same path later does
// not alter a track already open.
class FakeTrack final : public detail::SequencerTrack {
 public:
  FakeTrack(std::string path, const headless::audio::TrackScript& script) : path_(std::move(path)), script_(script) {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    s.tracks.push_back(this);
  }
  ~FakeTrack() override {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    std::erase(s.tracks, this);
  }

  bool play() override {
    std::lock_guard lock(audio_state().mutex);
    // A playing track keeps its start time. One that has ended starts over from the beginning,
    // with any earlier order to end forgotten.
    if (playing_locked()) return true;
    started_ = true;
    told_to_end_ = false;
    start_ = time_ms();
    return true;
  }

  detail::SequencerMode mode() override {
    std::lock_guard lock(audio_state().mutex);
    return playing_locked() ? detail::SequencerMode::Playing : detail::SequencerMode::Stopped;
  }

  bool playing_locked() const {
    if (!started_) return false;
    // Such a track ignores its length and plays until end_locked. Others go by elapsed time, whose
    // unsigned difference survives a clock wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A length of 0
    // is over at once.
    if (script_.until_told) return !told_to_end_;
    return time_ms() - start_ < script_.length_ms;
  }
  void end_locked() { told_to_end_ = true; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  headless::audio::TrackScript script_;
  bool started_ = false;
  bool told_to_end_ = false;
  uint32_t start_ = 0;
};

// False as well for a file that cannot be opened or is shorter than four bytes.
bool begins_with_midi_header(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char head[4] = {};
  const bool ok = std::fread(head, 1, 4, file) == 4 && std::memcmp(head, "MThd", 4) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

// --- backend entry points -------------------------------------------------------------

std::unique_ptr<SoundDevice> SoundDevice::create() {
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  const bool ok = !s.sound_faults.create_fails && !s.mixer_faults.no_device;
  record_sound(s, {.call = SoundCall::CreateDevice, .ok = ok});
  if (!ok) return nullptr;
  return std::make_unique<HeadlessDevice>();
}

bool play_sound_memory(std::span<const uint8_t> riff_file, uint32_t flags) {
  // Without SndMemory nothing is parsed, and the call is recorded as failed.
  const auto wave = (flags & SndMemory) ? detail::parse_riff_wave(riff_file) : std::nullopt;
  // Fetched before the mutex is taken: record_mixer_call locks the same mutex, so mixer code
  // should not be entered while holding it.
  const float gain = detail::mixer_line_gain(LineKind::WaveOut);
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  headless::audio::SoundRecord record{.call = SoundCall::PlaySound, .ok = false, .value = flags, .gain = gain};
  if (wave) record.data_bytes = static_cast<uint32_t>(wave->data.size());
  const bool busy = still_sounding(s.system_voice);
  // There is one system voice. A new sound replaces the one still sounding, unless SndNoStop is
  // given, in which case the new one is refused and the old one plays on.
  if (wave && !s.mixer_faults.no_device && !(busy && (flags & SndNoStop))) {
    record.ok = true;
    record.duration_ms = detail::wave_duration_ms(*wave);
    s.system_voice = Voice{true, time_ms(), time_ms() + record.duration_ms};
  }
  record_sound(s, record);
  return record.ok;
}

namespace headless::entries {

bool audio_output_present() { return !audio_state().mixer_faults.no_device; }
bool wave_out_probe() { return !audio_state().mixer_faults.wave_probe_fails; }
bool mixer_open_allowed() { return !audio_state().mixer_faults.open_fails; }
bool message_window_allowed() { return !audio_state().mixer_faults.message_window_fails; }

void record_mixer_call(bool set, uint32_t control_id, std::span<const uint32_t> values, bool ok) {
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  s.mixer_records.push_back({time_ms(), set, control_id, std::vector<uint32_t>(values.begin(), values.end()), ok});
}

// Picks the script under the mutex, waits out a slow open without it, then reports the error or
// makes the track. A slow open that is scripted to fail therefore fails only after its delay.
std::unique_ptr<detail::SequencerTrack> open_sequencer_track(const std::string& native_path, uint32_t* error) {
  headless::audio::TrackScript script;
  std::shared_ptr<Event> released;
  uint32_t opened_at = 0;
  {
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    // A script for exactly this path decides alone, so the file need not exist. Without one the
    // default script applies, minus its error, and the file must begin with a MIDI header.
    const auto found = s.scripts.find(native_path);
    if (found != s.scripts.end()) {
      script = found->second;
    } else {
      script = s.default_script;
      script.error = 0;
    }
    if (found == s.scripts.end() && !begins_with_midi_header(native_path)) script.error = kMciInvalidFile;
    if (script.open_ms != 0) {
      ++s.slow_opens;
      // Taken together with the count, so a reset that swaps the event afterwards still wakes this
      // open through the old one.
      released = s.opens_released;
      opened_at = time_ms();  // a test that sees the count sees the start
    }
  }
  if (released) {
    // Without our lock, so the test can read the count while the clock
    // moves. Polled: a timed wait would start from the clock as it finds
    // it, which may already have moved on.
    while (time_ms() - opened_at < script.open_ms && !released->is_set()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    AudioState& s = audio_state();
    std::lock_guard lock(s.mutex);
    --s.slow_opens;
  }
  if (script.error != 0) {
    *error = script.error;
    return nullptr;
  }
  // The constructor locks the mutex itself, so it must be free here.
  return std::make_unique<FakeTrack>(native_path, script);
}

void mci_command_begins(std::string_view) {
  AudioState& s = audio_state();
  std::unique_lock lock(s.mutex);
  if (!s.hold) return;
  ++s.held;
  // Waiting gives up the mutex, which lets hold_mci and held_mci_commands in while the command is
  // blocked.
  s.released.wait(lock, [&] { return !s.hold; });
  --s.held;
}

void mci_command_ended(std::string_view command, uint32_t result, std::string_view reply) {
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  s.mci_records.push_back({time_ms(), std::string(command), result, std::string(reply)});
}

}  // namespace headless::entries

// --- test controls ----------------------------------------------------------------------

namespace headless::audio {

void reset() {
  AudioState& s = audio_state();
  // First let go of held commands and slow opens, as they may be what the interpreter's lock is
  // waiting on; closing the devices before that could hang.
  hold_mci(false);
  std::shared_ptr<Event> released = std::make_shared<Event>(true, false);
  {
    std::lock_guard lock(s.mutex);
    // After the swap, later opens get a fresh event, while the local pointer holds the one that
    // earlier opens are watching.
    s.opens_released.swap(released);
  }
  released->set();
  // Closing the devices takes the interpreter's lock, whose holders may be
  // waiting for ours: ours must not be held here.
  detail::reset_mci();
  detail::reset_mixer();
  // The counts held and slow_opens are not cleared: each waiting thread takes its own back when it
  // wakes, and zeroing them would drive them negative.
  std::lock_guard lock(s.mutex);
  s.sound_records.clear();
  s.sound_faults = SoundFaults{};
  // Buffers a test still holds keep working, numbered before any new one.
  s.next_buffer = 1;
  // In creation order: buffers 3 and 7 still held become 1 and 2, and the next new one gets 3.
  // They are silenced and rewound, but keep their bytes, volume and lost flag.
  for (HeadlessBuffer* buffer : s.buffers) {
    buffer->stop_locked();
    buffer->renumber(s.next_buffer++);
  }
  s.system_voice = Voice{};
  s.mixer_faults = MixerFaults{};
  s.mixer_records.clear();
  s.scripts.clear();
  s.default_script = TrackScript{};
  s.mci_records.clear();
}

// Returns a copy, so the caller can walk it while other threads go on recording.
std::vector<SoundRecord> sound_records() {
  std::lock_guard lock(audio_state().mutex);
  return audio_state().sound_records;
}

SoundFaults& sound_faults() { return audio_state().sound_faults; }

// An id that belongs to no live buffer is ignored.
void lose_buffer(int buffer) {
  std::lock_guard lock(audio_state().mutex);
  if (HeadlessBuffer* b = find_buffer_locked(audio_state(), buffer)) b->lose_locked();
}

std::vector<int> sounding() {
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  std::vector<int> ids;
  for (HeadlessBuffer* buffer : s.buffers) {
    if (buffer->status_locked() & kBufferPlaying) ids.push_back(buffer->id());
  }
  std::sort(ids.begin(), ids.end());
  // Added after the sort, so the system voice comes last: buffers 2 and 5 with it give 2, 5, 0.
  if (still_sounding(s.system_voice)) ids.push_back(0);
  return ids;
}

std::vector<uint8_t> buffer_bytes(int buffer) {
  std::lock_guard lock(audio_state().mutex);
  const HeadlessBuffer* b = find_buffer_locked(audio_state(), buffer);
  return b ? b->bytes() : std::vector<uint8_t>{};
}

// An unknown id gives 0, which is also the volume of a buffer that was never set, so check
// live_buffers where the difference matters.
int buffer_volume(int buffer) {
  std::lock_guard lock(audio_state().mutex);
  const HeadlessBuffer* b = find_buffer_locked(audio_state(), buffer);
  return b ? b->volume() : 0;
}

std::vector<int> live_buffers() {
  std::lock_guard lock(audio_state().mutex);
  std::vector<int> ids;
  for (const HeadlessBuffer* buffer : audio_state().buffers) ids.push_back(buffer->id());
  return ids;
}

MixerFaults& mixer_faults() { return audio_state().mixer_faults; }

void set_line(LineKind line, const LineSetup& setup) {
  detail::configure_line(line, detail::LineSetup{setup.present, setup.disabled, setup.min, setup.max});
}

void external_change(LineKind line, uint32_t value) { detail::change_line_externally(line, value); }
uint32_t line_value(LineKind line) { return detail::mixer_line_value(line); }
bool line_muted(LineKind line) { return detail::mixer_line_muted(line); }
int open_mixers() { return detail::open_mixer_count(); }

std::vector<MixerRecord> mixer_records() {
  std::lock_guard lock(audio_state().mutex);
  return audio_state().mixer_records;
}

// Replaces an earlier script for the path and takes effect at the next open. The path must match
// the native path character for character.
void script_track(const std::string& path, const TrackScript& script) {
  std::lock_guard lock(audio_state().mutex);
  audio_state().scripts[path] = script;
}

void set_default_track(const TrackScript& script) {
  std::lock_guard lock(audio_state().mutex);
  audio_state().default_script = script;
}

// Reaches each open track with this path, but only those scripted to play until told take notice;
// timed ones run their length.
void end_track(const std::string& path) {
  std::lock_guard lock(audio_state().mutex);
  for (FakeTrack* track : audio_state().tracks) {
    if (track->path() == path) track->end_locked();
  }
}

// With several playing, the one opened first is named; with none, the result is empty.
std::string playing_track() {
  std::lock_guard lock(audio_state().mutex);
  for (const FakeTrack* track : audio_state().tracks) {
    if (track->playing_locked()) return track->path();
  }
  return {};
}

int slow_opens_waiting() {
  std::lock_guard lock(audio_state().mutex);
  return audio_state().slow_opens;
}

std::vector<MciRecord> mci_records() {
  std::lock_guard lock(audio_state().mutex);
  return audio_state().mci_records;
}

void hold_mci(bool hold) {
  AudioState& s = audio_state();
  std::lock_guard lock(s.mutex);
  s.hold = hold;
  // Several threads may be held, so all are woken. Each checks hold again, and one that gets the
  // mutex only after a new hold has been set goes on waiting.
  if (!hold) s.released.notify_all();
}

int held_mci_commands() {
  std::lock_guard lock(audio_state().mutex);
  return audio_state().held;
}

}  // namespace headless::audio

}  // namespace plat
