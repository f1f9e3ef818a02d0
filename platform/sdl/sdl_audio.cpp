/*
 * Plays the program's sounds through one shared SDL_mixer output. Each sound buffer converts its
 * bytes to the output's format and plays them on its own channel, the system player loads a whole
 * wave into channel 0, and MIDI tracks take turns on the single music stream. All of them reach
 * the output through one Audio object, whose first use opens the device; if that fails, devices,
 * sounds and tracks are refused from then on. Loudness travels through per-channel atomic gains,
 * which the mixing callback reads while other threads write them, and through SDL_mixer's music
 * volume.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "plat/audio.h"
#include "platform/common/backend.h"
#include "platform/common/mixer.h"
#include "platform/common/wav.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {

namespace {

// A request only: the Audio constructor reads back what the device really got, and conversions use
// that. 1024 frames at 44100 Hz are about 23 ms a block.
constexpr int kOutputRate = 44100, kOutputChannels = 2, kChunkFrames = 1024;
constexpr int kSystemChannel = 0;
// Also the size of gains_. With channel 0 kept for the system player, 255 buffers can exist at
// once.
constexpr int kMaxChannels = 256;
// Effects are short; a larger buffer would only strain SDL's int lengths.
constexpr uint32_t kMaxSdlBufferBytes = 16u << 20;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// The exact gain of a channel, applied to each block it mixes.
void gain_effect(int /*channel*/, void* stream, int len, void* udata) {
  // Read once, so a whole block gets one gain. Relaxed order is enough because no other data
  // depends on the value.
  const float gain = static_cast<std::atomic<float>*>(udata)->load(std::memory_order_relaxed);
  if (gain >= 1.0f) return;
  auto* samples = static_cast<int16_t*>(stream);
  const int count = len / static_cast<int>(sizeof(int16_t));
  // The gain is below 1 here, so the product fits 16 bits without clamping: 10000 at 0.5 becomes
  // 5000.
  for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(std::lrintf(samples[i] * gain));
}

class Audio {
 public:
  // Never destroyed: static destructors of the players still play and stop.
  static Audio& get() {
    // The constructor runs once even when it fails: a device that could not be opened is not tried
    // again.
    static Audio* const instance = new Audio;
    return *instance;
  }

  bool open() const { return open_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  SDL_AudioFormat format() const { return format_; }
  // Bytes of one sample for every output channel: 16-bit stereo gives 16 / 8 * 2 = 4.
  int frame_bytes() const { return SDL_AUDIO_BITSIZE(format_) / 8 * channels_; }
  std::atomic<float>& gain(int channel) { return gains_[channel]; }

  // A channel of its own for a buffer; -1 when none is left.
  int acquire_channel() {
    std::lock_guard lock(mutex_);
    int channel;
    if (!free_.empty()) {
      channel = free_.back();
      free_.pop_back();
    } else if (used_ < kMaxChannels) {
      channel = used_++;
    } else {
      return -1;
    }
    // Grows by doubling: with 16 allocated, channel 16 asks for max(17, 32) = 32.
    if (channel >= allocated_) allocated_ = Mix_AllocateChannels(std::max(channel + 1, 2 * allocated_));
    // A reused channel still holds the gain of its former buffer.
    gains_[channel].store(1.0f);
    return channel;
  }

  // The caller halts the channel first, since the next acquire_channel may hand it straight to
  // another buffer.
  void release_channel(int channel) {
    std::lock_guard lock(mutex_);
    free_.push_back(channel);
  }

  // Starts sound on a channel with its gain effect: effects end with the
  // channel's sound, so each start registers it again.
  bool start(int channel, Mix_Chunk* chunk) {
    Mix_HaltChannel(channel);
    // An effect left registered would scale the sound twice: a gain of 0.5 would be heard as 0.25.
    Mix_UnregisterAllEffects(channel);
    // gain_effect reads the stream as native 16-bit samples, so it is registered for that output
    // format alone.
    if (format_ == AUDIO_S16SYS) Mix_RegisterEffect(channel, gain_effect, nullptr, &gains_[channel]);
    return Mix_PlayChannel(channel, chunk, 0) == channel;
  }

  // Hold this mutex while reading, freeing or replacing system_chunk().
  std::mutex& system_mutex() { return system_mutex_; }
  Mix_Chunk*& system_chunk() { return system_chunk_; }

  std::mutex& music_mutex() { return music_mutex_; }
  // The track that last started the music stream, kept only to be compared, not followed. Guarded
  // by music_mutex().
  const void*& current_music() { return current_music_; }

  // SDL_mixer's volume is a whole number from 0 to 128, so a line gain of 0.5 sets 64.
  void apply_music_gain() {
    if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(detail::mixer_line_gain(LineKind::Synthesizer) * MIX_MAX_VOLUME)));
  }

 private:
  // Every early return leaves open_ false, which is how the rest of the code learns that there is
  // no sound.
  Audio() {
    for (auto& g : gains_) g.store(1.0f);
    // The display first: a program with no display to show its window on
    // ends at once, and opens no sound device on the way (the players ask
    // for one as they are made, before main).
    if (!ensure_video()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // A sound font the user names through SDL's own variable wins.
    if (std::getenv("SDL_SOUNDFONTS") == nullptr && ::access(kSoundFont, R_OK) == 0) Mix_SetSoundFonts(kSoundFont);
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
    frequency_ = frequency;
    channels_ = channels;
    format_ = format;
    allocated_ = Mix_AllocateChannels(16);
    // Set before apply_music_gain(), which does nothing while open_ is false.
    open_ = true;
    gains_[kSystemChannel].store(detail::mixer_line_gain(LineKind::WaveOut));
    apply_music_gain();
  }

  bool open_ = false;
  int frequency_ = kOutputRate;
  int channels_ = kOutputChannels;
  SDL_AudioFormat format_ = AUDIO_S16SYS;
  // Guards free_, used_ and allocated_; the gains are atomic and need no lock.
  std::mutex mutex_;
  std::vector<int> free_;
  // The lowest channel not yet handed out. Starting past the system player's channel keeps that
  // one from any buffer.
  int used_ = kSystemChannel + 1;
  int allocated_ = 0;
  std::array<std::atomic<float>, kMaxChannels> gains_;
  std::mutex system_mutex_;
  Mix_Chunk* system_chunk_ = nullptr;
  std::mutex music_mutex_;
  const void* current_music_ = nullptr;
};

// Hundredths of a decibel to an amplitude factor: -600 gives 10^-0.3, about 0.5, and 0 gives 1.
// The lowest volume is true silence.
float centibels_to_gain(int centibels) {
  if (centibels <= kMinCentibels) return 0.0f;
  return static_cast<float>(std::pow(10.0, centibels / 2000.0));
}

// Keeps the bytes twice: raw_ is what callers lock and write, converted_ is what the mixer reads
// through chunk_. The channel must be halted before converted_ changes or goes away.
class SdlBuffer final : public SoundBuffer {
 public:
  // Starts out silent: unsigned 8-bit samples rest at 0x80, 16-bit ones at 0.
  SdlBuffer(const PcmFormat& format, uint32_t bytes, int channel)
      : format_(format), raw_(bytes, format.bits == 8 ? 0x80 : 0), channel_(channel) {
    convert();
  }

  ~SdlBuffer() override {
    // Stops the mixer reading converted_ before the members are destroyed, and quiets the channel
    // before another buffer can take it.
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
    Audio::get().release_channel(channel_);
  }

  std::span<uint8_t> lock(uint32_t offset, uint32_t bytes) override {
    // One lock at a time. The sum is made in 64 bits, as in 32 bits an offset of 0xFFFFFFFF plus 2
    // bytes would wrap to 1 and pass.
    if (locked_ || uint64_t{offset} + bytes > raw_.size()) return {};
    locked_ = true;
    return std::span<uint8_t>(raw_).subspan(offset, bytes);
  }

  // New bytes take effect from the next start.
  void unlock() override {
    if (!locked_) return;
    locked_ = false;
    // convert() replaces the memory the mixer may be reading, so the sound ends first.
    Mix_HaltChannel(channel_);
    convert();
  }

  void set_volume_cb(int centibels) override {
    // Heard from the next mixed block on, without restarting the sound.
    Audio::get().gain(channel_).store(centibels_to_gain(std::clamp(centibels, kMinCentibels, 0)));
  }

  void set_position(uint32_t offset) override {
    offset = std::min<uint32_t>(offset, static_cast<uint32_t>(raw_.size()));
    // A sounding buffer jumps at once; a silent one remembers the offset for the next play().
    if (Mix_Playing(channel_)) {
      start_at(offset);
    } else {
      position_ = offset;
    }
  }

  bool play() override {
    if (Mix_Playing(channel_)) return true;
    const bool ok = start_at(position_);
    // The offset serves one start; the next play() begins at the front unless set_position is
    // called again.
    position_ = 0;
    return ok;
  }

  uint32_t status() override { return Mix_Playing(channel_) ? kBufferPlaying : 0; }
  bool restore() override { return true; }

 private:
  void convert() {
    Audio& audio = Audio::get();
    // Drops a partial last frame: 10 bytes with a block_align of 4 convert as 8.
    const size_t whole = raw_.size() - raw_.size() % format_.block_align;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat source = format_.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    const int built = SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format_.channels),
                                        static_cast<int>(format_.rate), audio.format(),
                                        static_cast<Uint8>(audio.channels()), audio.frequency());
    if (built < 0) {
      converted_.clear();
      return;
    }
    if (built == 0) {
      converted_.assign(raw_.begin(), raw_.begin() + static_cast<ptrdiff_t>(whole));
      return;
    }
    // SDL converts in place and may need len_mult times the source size on the way; len_cvt then
    // tells how much is real output.
    std::vector<uint8_t> work(whole * static_cast<size_t>(cvt.len_mult));
    std::copy_n(raw_.begin(), whole, work.begin());
    cvt.buf = work.data();
    cvt.len = static_cast<int>(whole);
    if (SDL_ConvertAudio(&cvt) != 0) {
      converted_.clear();
      return;
    }
    work.resize(static_cast<size_t>(cvt.len_cvt));
    converted_ = std::move(work);
  }

  // The converted byte where the source offset's frame begins.
  size_t converted_offset(uint32_t offset) const {
    Audio& audio = Audio::get();
    const uint64_t frame = offset / format_.block_align;
    // 22050 Hz 16-bit mono at offset 2000 is frame 1000, which becomes frame 2000 at 44100 Hz, or
    // byte 8000 with 4-byte frames.
    const uint64_t out_frame = frame * static_cast<uint64_t>(audio.frequency()) / format_.rate;
    const size_t frame_bytes = static_cast<size_t>(audio.frame_bytes());
    const size_t end = converted_.size() - converted_.size() % frame_bytes;
    return static_cast<size_t>(std::min<uint64_t>(out_frame * frame_bytes, end));
  }

  bool start_at(uint32_t offset) {
    const size_t from = converted_offset(offset);
    Mix_HaltChannel(channel_);
    if (from >= converted_.size()) return true;  // nothing left to sound
    // Tells SDL_mixer that it does not own the samples; converted_ does.
    chunk_.allocated = 0;
    chunk_.abuf = converted_.data() + from;
    chunk_.alen = static_cast<Uint32>(converted_.size() - from);
    chunk_.volume = MIX_MAX_VOLUME;
    return Audio::get().start(channel_, &chunk_);
  }

  PcmFormat format_;
  std::vector<uint8_t> raw_;        // as written, in the buffer's format
  std::vector<uint8_t> converted_;  // in the output's format
  int channel_;
  uint32_t position_ = 0;
  bool locked_ = false;
  Mix_Chunk chunk_{};
};

class SdlDevice final : public SoundDevice {
 public:
  bool set_cooperative_normal(const Window* window) override { return window != nullptr; }

  std::unique_ptr<SoundBuffer> create_buffer(const PcmFormat& format, uint32_t bytes) override {
    // Checked before a channel is taken, so a refused request uses none up.
    if (!pcm_format_supported(format) || bytes < kMinBufferBytes || bytes > kMaxSdlBufferBytes ||
        !detail::pcm_within_longest_sound(format, bytes)) {
      return nullptr;
    }
    const int channel = Audio::get().acquire_channel();
    if (channel < 0) return nullptr;
    return std::make_unique<SdlBuffer>(format, bytes, channel);
  }
};

// SDL_mixer has one music stream, so starting a track displaces the one before, whose mode() then
// reads Stopped. Owns its Mix_Music.
class SdlTrack final : public detail::SequencerTrack {
 public:
  explicit SdlTrack(Mix_Music* music) : music_(music) {}

  ~SdlTrack() override {
    Audio& audio = Audio::get();
    {
      std::lock_guard lock(audio.music_mutex());
      // Another track may have taken over the stream since; its music must go on.
      if (audio.current_music() == this) {
        Mix_HaltMusic();
        audio.current_music() = nullptr;
      }
    }
    Mix_FreeMusic(music_);
  }

  bool play() override {
    Audio& audio = Audio::get();
    std::lock_guard lock(audio.music_mutex());
    // Mix_PlayingMusic also counts paused music, so a paused track resumes where it was instead of
    // starting over.
    if (audio.current_music() == this && Mix_PlayingMusic()) {
      if (Mix_PausedMusic()) Mix_ResumeMusic();
      return true;
    }
    audio.apply_music_gain();
    if (Mix_PlayMusic(music_, 0) != 0) return false;
    audio.current_music() = this;
    return true;
  }

  detail::SequencerMode mode() override {
    Audio& audio = Audio::get();
    std::lock_guard lock(audio.music_mutex());
    // A track that ran to its end is still current_music, so the stream itself is asked too.
    if (audio.current_music() != this || !Mix_PlayingMusic()) return detail::SequencerMode::Stopped;
    return Mix_PausedMusic() ? detail::SequencerMode::Paused : detail::SequencerMode::Playing;
  }

 private:
  Mix_Music* music_;
};

// Standard MIDI files, bare or wrapped in RIFF RMID: the sequencer plays
// nothing else, even what SDL_mixer could decode as music.
bool looks_like_midi(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return false;
  uint8_t head[12] = {};
  const size_t got = SDL_RWread(rw, head, 1, sizeof head);
  SDL_RWclose(rw);
  if (got >= 4 && std::memcmp(head, "MThd", 4) == 0) return true;
  // Bytes 4 to 7 hold the RIFF size and are not compared.
  return got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "RMID", 4) == 0;
}

}  // namespace

bool ensure_audio() { return Audio::get().open(); }

bool system_voice_playing() { return ensure_audio() && Mix_Playing(kSystemChannel) != 0; }

}  // namespace plat::sdl

namespace plat {

std::unique_ptr<SoundDevice> SoundDevice::create() {
  if (!sdl::ensure_audio()) return nullptr;
  return std::make_unique<sdl::SdlDevice>();
}

bool play_sound_memory(std::span<const uint8_t> riff_file, uint32_t flags) {
  if (!(flags & SndMemory) || !sdl::ensure_audio()) return false;
  const auto wave = detail::parse_riff_wave(riff_file);
  if (!wave) return false;
  sdl::Audio& audio = sdl::Audio::get();
  // Held to the end, so the SndNoStop test, the swap of the chunk and the start are one step for
  // other callers.
  std::lock_guard lock(audio.system_mutex());
  if ((flags & SndNoStop) && Mix_Playing(sdl::kSystemChannel)) return false;
  // From here the old sound is gone, even if loading the new one fails.
  Mix_HaltChannel(sdl::kSystemChannel);
  if (audio.system_chunk() != nullptr) {
    Mix_FreeChunk(audio.system_chunk());
    audio.system_chunk() = nullptr;
  }
  // SDL's loader sees only the two chunks, already cut to the file.
  const std::vector<uint8_t> riff = detail::canonical_riff(*wave);
  if (riff.size() > INT_MAX) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(riff.data(), static_cast<int>(riff.size()));
  if (rw == nullptr) return false;
  // The 1 has the loader close rw. The chunk holds its own samples, so riff may go when the
  // function returns.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (chunk == nullptr) return false;
  // Stored before the start, so that the next call frees it even if it does not sound.
  audio.system_chunk() = chunk;
  return audio.start(sdl::kSystemChannel, chunk);
}

namespace sdl::entries {

bool audio_output_present() { return sdl::ensure_audio(); }
bool wave_out_probe() { return sdl::ensure_audio(); }

void mixer_line_changed(LineKind line) {
  if (!sdl::ensure_audio()) return;
  sdl::Audio& audio = sdl::Audio::get();
  // The wave line scales the system player alone; buffers keep the gain set by their own volume.
  if (line == LineKind::WaveOut) audio.gain(sdl::kSystemChannel).store(detail::mixer_line_gain(LineKind::WaveOut));
  if (line == LineKind::Synthesizer) audio.apply_music_gain();
}

std::unique_ptr<detail::SequencerTrack> open_sequencer_track(const std::string& native_path, uint32_t* error) {
  if (!sdl::ensure_audio()) {
    *error = kMciCannotLoadDriver;
    return nullptr;
  }
  *error = kMciInvalidFile;
  if (!sdl::looks_like_midi(native_path)) return nullptr;
  SDL_RWops* rw = SDL_RWFromFile(native_path.c_str(), "rb");
  if (rw == nullptr) return nullptr;
  // The type is forced to MIDI rather than detected, and SDL_TRUE hands rw over to be closed.
  Mix_Music* music = Mix_LoadMUSType_RW(rw, MUS_MID, SDL_TRUE);
  if (music == nullptr) return nullptr;
  *error = kMciOk;
  return std::make_unique<sdl::SdlTrack>(music);
}

}  // namespace sdl::entries

}  // namespace plat
